#include "InquiryTestSupport.h"

#include "form/AnfrageNotebook.h"
#include "form/FieldAccess.h"
#include "form/MemoEdit.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

struct FieldState
{
    QString name;
    QString value;
    bool enabled;
    QString color;
};

QList<FieldState> states(const AnfrageNotebook& notebook)
{
    QList<FieldState> result;
    for (const FieldSpec& entry : fieldSpecs()) {
        const QWidget* field = notebook.field(QString::fromLatin1(entry.name));
        FieldState state{field->objectName(), {}, field->isEnabled(), {}};
        if (entry.kind == FieldKind::CheckBox || entry.kind == FieldKind::RadioButton) {
            state.value = fieldChecked(field) ? QStringLiteral("Ja") : QStringLiteral("Nein");
        } else {
            state.value = fieldText(field);
        }
        if (entry.kind == FieldKind::Memo) {
            state.color = static_cast<const MemoEdit*>(field)->color().name();
        }
        result.append(state);
    }
    return result;
}

} // namespace

void fillFullInquiry(AnfrageNotebook& notebook)
{
    notebook.ResetFields();
    const auto text = [&notebook](const char* name, const QString& value) {
        setFieldText(notebook.field(QString::fromLatin1(name)), value);
    };
    const auto check = [&notebook](const char* name) {
        setFieldChecked(notebook.field(QString::fromLatin1(name)), true);
    };

    text("edStammAbteilungBereich", QStringLiteral("Innere Medizin & Kardiologie"));
    text("cmbStammAnrede", QStringLiteral("Frau \"Dr. h.c.\" & <Gast>"));
    text("edStammTitel", QStringLiteral("Prof. Dr."));
    text("edStammVorname", QStringLiteral("Jürgen"));
    text("edStammNachname", QStringLiteral("Weiß-Müller"));
    text("edStammStrasse", QStringLiteral("Große Straße 5 < 7"));
    text("edStammPLZ", QStringLiteral("40210"));
    text("edStammOrt", QStringLiteral("Düsseldorf"));
    text("edStammTelefon", QStringLiteral("0211 / 12 34-5"));
    text("edStammInstitution", QStringLiteral("260512345"));
    text("edStammEMail", QStringLiteral("j.weiss@klinik.example"));

    text("memProblembeschreibung", QStringLiteral("Erste Zeile\r\n\r\nDritte Zeile nach einer leeren Zeile\r\n"));
    text("memLoesungsansatz", QStringLiteral("Lösung: A & B < C > D \"zitiert\"\r\n\tmit Tabulator"));
    text("memAltLoesungsansatz", QStringLiteral("Gegenposition der Kasse"));

    text("memHintergrundSonstigesKategorie", QStringLiteral("Text in der nicht gewählten Kategorie"));
    check("cbHintergrundStrittigerSachverhalt");
    check("cbHintergrundEinzelfall");
    check("cbHintergrundHaeufigerSachverhalt");
    check("cbHintergrundSonstigesSachverhalt");
    text("memHintergrundSonstigesSachverhalt", QStringLiteral("Sonstiger Grund: Maß"));
    check("cbHintergrundKeinStreitfall");
    check("rbHintergrundGruppierung");

    text("memRelevanzPexalSystem", QStringLiteral("Kosten über 1.000 € je Fall …"));
    text("edRelevanzAnzahlDiesesJahr", QStringLiteral("12"));
    text("edRelevanzAnzahlVorherigesJahr", QStringLiteral("ca. 30"));
    text("edRelevanzAnzahlKliniken", QStringLiteral("> 100"));

    text("memDokumente", QStringLiteral("Arztbrief vom 3. März\r\nOP-Bericht"));
    check("cbDokumenteAnonymisiert");
}

QStringList changedFields(const AnfrageNotebook& notebook)
{
    AnfrageNotebook reference;
    reference.ResetFields();
    const QList<FieldState> before = states(reference);
    const QList<FieldState> after = states(notebook);
    QStringList changes;
    for (qsizetype i = 0; i < after.size(); ++i) {
        const FieldState& a = after[i];
        if (a.value != before[i].value) {
            changes << a.name + QLatin1Char('=') + a.value;
        }
        if (a.enabled != before[i].enabled) {
            changes << a.name + (a.enabled ? QStringLiteral(":enabled") : QStringLiteral(":disabled"));
        }
        if (a.color != before[i].color) {
            changes << a.name + QLatin1Char(':') + a.color;
        }
    }
    return changes;
}

QStringList fieldStates(const AnfrageNotebook& notebook)
{
    QStringList lines;
    for (const FieldState& s : states(notebook)) {
        lines << QStringLiteral("%1=%2 %3 %4")
                     .arg(s.name, s.value, s.enabled ? QStringLiteral("enabled") : QStringLiteral("disabled"), s.color);
    }
    return lines;
}

QString missingFolderReason()
{
#ifdef Q_OS_WIN
    return qt_error_string(ERROR_PATH_NOT_FOUND);
#else
    return QStringLiteral("No such file or directory");
#endif
}
