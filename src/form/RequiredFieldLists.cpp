#include "form/RequiredFieldLists.h"

#include "form/AnfrageNotebook.h"

void BuildRequiredFieldLists(const AnfrageNotebook& notebook, RequiredFieldLists& lists)
{
    const auto entry = [&notebook](Field field, const QString& prefix, const char* label) {
        return fieldName(field) + QLatin1Char('=') + prefix + notebook.caption(QString::fromLatin1(label));
    };

    lists.slPflichtStamm.clear();
    const QString stamm = QStringLiteral("1. Stammformblatt: ");
    lists.slPflichtStamm << entry(Field::edStammInstitution, stamm, "lblStammInstitution")
                         << entry(Field::edStammVorname, stamm, "lblStammVorname")
                         << entry(Field::edStammNachname, stamm, "lblStammNachname")
                         << entry(Field::edStammStrasse, stamm, "lblStammStrasse")
                         << entry(Field::edStammPLZ, stamm, "lblStammPLZ")
                         << entry(Field::edStammOrt, stamm, "lblStammOrt")
                         << entry(Field::edStammTelefon, stamm, "lblStammTelefon")
                         << entry(Field::edStammEMail, stamm, "lblStammEMail");

    lists.slPflichtFreitext.clear();
    lists.slPflichtFreitext
        << entry(Field::memProblembeschreibung, QStringLiteral("2. Problembeschreibung: "), "lblProblembeschreibung")
        << entry(Field::memLoesungsansatz, QStringLiteral("3. Lösungsansatz: "), "lblLoesungsansatz")
        << entry(Field::memAltLoesungsansatz, QStringLiteral("4. Alternative Lösung: "), "lblAltLoesungsansatz");

    lists.slPflichtRelevanz.clear();
    const QString relevanz = QStringLiteral("6. Relevanz: ");
    const QString faelle = notebook.caption(u"lblRelevanzAnzahlFaelle") + QLatin1Char(' ');
    lists.slPflichtRelevanz << entry(Field::edRelevanzAnzahlDiesesJahr, relevanz + faelle, "lblRelevanzDiesesJahr")
                            << entry(Field::edRelevanzAnzahlVorherigesJahr, relevanz + faelle,
                                     "lblRelevanzVorherigesJahr")
                            << entry(Field::edRelevanzAnzahlKliniken, relevanz, "lblRelevanzAnzahlKliniken")
                            << entry(Field::memRelevanzPexalSystem, relevanz, "lblRelevanzPexalSystem");
}
