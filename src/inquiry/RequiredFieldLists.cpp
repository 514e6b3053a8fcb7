#include "inquiry/RequiredFieldLists.h"

#include "inquiry/Labels.h"

void BuildRequiredFieldLists(RequiredFieldLists& lists)
{
    const auto entry = [](Field field, const QString& prefix, Label label) {
        return RequiredField{field, prefix + labelCaption(label)};
    };

    const QString stamm = QStringLiteral("1. Stammformblatt: ");
    lists.slPflichtStamm = {
        entry(Field::edStammInstitution, stamm, Label::lblStammInstitution),
        entry(Field::edStammVorname, stamm, Label::lblStammVorname),
        entry(Field::edStammNachname, stamm, Label::lblStammNachname),
        entry(Field::edStammStrasse, stamm, Label::lblStammStrasse),
        entry(Field::edStammPLZ, stamm, Label::lblStammPLZ),
        entry(Field::edStammOrt, stamm, Label::lblStammOrt),
        entry(Field::edStammTelefon, stamm, Label::lblStammTelefon),
        entry(Field::edStammEMail, stamm, Label::lblStammEMail),
    };

    lists.slPflichtFreitext = {
        entry(Field::memProblembeschreibung, QStringLiteral("2. Problembeschreibung: "), Label::lblProblembeschreibung),
        entry(Field::memLoesungsansatz, QStringLiteral("3. Lösungsansatz: "), Label::lblLoesungsansatz),
        entry(Field::memAltLoesungsansatz, QStringLiteral("4. Alternative Lösung: "), Label::lblAltLoesungsansatz),
    };

    const QString relevanz = QStringLiteral("6. Relevanz: ");
    const QString faelle = relevanz + labelCaption(Label::lblRelevanzAnzahlFaelle) + QLatin1Char(' ');
    lists.slPflichtRelevanz = {
        entry(Field::edRelevanzAnzahlDiesesJahr, faelle, Label::lblRelevanzDiesesJahr),
        entry(Field::edRelevanzAnzahlVorherigesJahr, faelle, Label::lblRelevanzVorherigesJahr),
        entry(Field::edRelevanzAnzahlKliniken, relevanz, Label::lblRelevanzAnzahlKliniken),
        entry(Field::memRelevanzPexalSystem, relevanz, Label::lblRelevanzPexalSystem),
    };
}
