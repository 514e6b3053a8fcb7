#include "form/RequiredFieldLists.h"

#include "form/AnfrageNotebook.h"

void BuildRequiredFieldLists(const AnfrageNotebook& notebook, RequiredFieldLists& lists)
{
    const auto entry = [&notebook](const char* field, const QString& prefix, const char* label) {
        return QLatin1String(field) + QLatin1Char('=') + prefix + notebook.caption(QString::fromLatin1(label));
    };

    lists.slPflichtStamm.clear();
    const QString stamm = QStringLiteral("1. Stammformblatt: ");
    lists.slPflichtStamm << entry("edStammInstitution", stamm, "lblStammInstitution")
                         << entry("edStammVorname", stamm, "lblStammVorname")
                         << entry("edStammNachname", stamm, "lblStammNachname")
                         << entry("edStammStrasse", stamm, "lblStammStrasse")
                         << entry("edStammPLZ", stamm, "lblStammPLZ") << entry("edStammOrt", stamm, "lblStammOrt")
                         << entry("edStammTelefon", stamm, "lblStammTelefon")
                         << entry("edStammEMail", stamm, "lblStammEMail");

    lists.slPflichtFreitext.clear();
    lists.slPflichtFreitext << entry("memProblembeschreibung", QStringLiteral("2. Problembeschreibung: "),
                                     "lblProblembeschreibung")
                            << entry("memLoesungsansatz", QStringLiteral("3. Lösungsansatz: "), "lblLoesungsansatz")
                            << entry("memAltLoesungsansatz", QStringLiteral("4. Alternative Lösung: "),
                                     "lblAltLoesungsansatz");

    lists.slPflichtRelevanz.clear();
    const QString relevanz = QStringLiteral("6. Relevanz: ");
    const QString faelle = notebook.caption(u"lblRelevanzAnzahlFaelle") + QLatin1Char(' ');
    lists.slPflichtRelevanz << entry("edRelevanzAnzahlDiesesJahr", relevanz + faelle, "lblRelevanzDiesesJahr")
                            << entry("edRelevanzAnzahlVorherigesJahr", relevanz + faelle, "lblRelevanzVorherigesJahr")
                            << entry("edRelevanzAnzahlKliniken", relevanz, "lblRelevanzAnzahlKliniken")
                            << entry("memRelevanzPexalSystem", relevanz, "lblRelevanzPexalSystem");
}
