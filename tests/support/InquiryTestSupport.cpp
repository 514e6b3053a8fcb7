#include "InquiryTestSupport.h"

#include "FieldFilling.h"

#include "form/AnfrageNotebook.h"
#include "form/FieldAccess.h"
#include "form/MemoEdit.h"
#include "inquiry/FieldRules.h"
#include "inquiry/Inquiry.h"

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
    for (const FieldDef& entry : fieldDefs()) {
        const QWidget* field = notebook.field(entry.field);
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

QList<FieldState> states(const Inquiry& inquiry)
{
    QList<FieldState> result;
    for (const FieldDef& entry : fieldDefs()) {
        FieldState state{QLatin1String(entry.name), {}, inquiry.isEnabled(entry.field), {}};
        if (entry.kind == FieldKind::CheckBox || entry.kind == FieldKind::RadioButton) {
            state.value = inquiry.isChecked(entry.field) ? QStringLiteral("Ja") : QStringLiteral("Nein");
        } else {
            state.value = inquiry.text(entry.field);
        }
        if (entry.kind == FieldKind::Memo) {
            state.color = shadeName(inquiry.shade(entry.field));
        }
        result.append(state);
    }
    return result;
}

QStringList changes(const QList<FieldState>& before, const QList<FieldState>& after)
{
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

QStringList lines(const QList<FieldState>& states)
{
    QStringList lines;
    for (const FieldState& s : states) {
        lines << QStringLiteral("%1=%2 %3 %4")
                     .arg(s.name, s.value, s.enabled ? QStringLiteral("enabled") : QStringLiteral("disabled"), s.color);
    }
    return lines;
}

const QStringList fullInquiry = {

    QStringLiteral("edStammAbteilungBereich=Innere Medizin & Kardiologie"),
    QStringLiteral("cmbStammAnrede=Frau \"Dr. h.c.\" & <Gast>"),
    QStringLiteral("edStammTitel=Prof. Dr."),
    QStringLiteral("edStammVorname=Jürgen"),
    QStringLiteral("edStammNachname=Weiß-Müller"),
    QStringLiteral("edStammStrasse=Große Straße 5 < 7"),
    QStringLiteral("edStammPLZ=40210"),
    QStringLiteral("edStammOrt=Düsseldorf"),
    QStringLiteral("edStammTelefon=0211 / 12 34-5"),
    QStringLiteral("edStammInstitution=260512345"),
    QStringLiteral("edStammEMail=j.weiss@klinik.example"),

    QStringLiteral("memProblembeschreibung=Erste Zeile\r\n\r\nDritte Zeile nach einer leeren Zeile\r\n"),
    QStringLiteral("memLoesungsansatz=Lösung: A & B < C > D \"zitiert\"\r\n\tmit Tabulator"),
    QStringLiteral("memAltLoesungsansatz=Gegenposition der Kasse"),

    QStringLiteral("memHintergrundSonstigesKategorie=Text in der nicht gewählten Kategorie"),
    QStringLiteral("cbHintergrundStrittigerSachverhalt"),
    QStringLiteral("cbHintergrundEinzelfall"),
    QStringLiteral("cbHintergrundHaeufigerSachverhalt"),
    QStringLiteral("cbHintergrundSonstigesSachverhalt"),
    QStringLiteral("memHintergrundSonstigesSachverhalt=Sonstiger Grund: Maß"),
    QStringLiteral("cbHintergrundKeinStreitfall"),
    QStringLiteral("rbHintergrundGruppierung"),

    QStringLiteral("memRelevanzPexalSystem=Kosten über 1.000 € je Fall …"),
    QStringLiteral("edRelevanzAnzahlDiesesJahr=12"),
    QStringLiteral("edRelevanzAnzahlVorherigesJahr=ca. 30"),
    QStringLiteral("edRelevanzAnzahlKliniken=> 100"),

    QStringLiteral("memDokumente=Arztbrief vom 3. März\r\nOP-Bericht"),
    QStringLiteral("cbDokumenteAnonymisiert"),
};

} // namespace

void fillFullInquiry(AnfrageNotebook& notebook)
{
    notebook.ResetFields();
    fillFields(notebook, fullInquiry);
}

void fillFullInquiry(Inquiry& inquiry)
{
    FieldRules(inquiry).ResetFields();
    fillFields(inquiry, fullInquiry);
}

QStringList changedFields(const AnfrageNotebook& notebook)
{
    AnfrageNotebook reference;
    reference.ResetFields();
    return changes(states(reference), states(notebook));
}

QStringList changedFields(const Inquiry& inquiry)
{
    return changes(states(Inquiry()), states(inquiry));
}

QStringList fieldStates(const AnfrageNotebook& notebook)
{
    return lines(states(notebook));
}

QStringList fieldStates(const Inquiry& inquiry)
{
    return lines(states(inquiry));
}

QString missingFileReason()
{
#ifdef Q_OS_WIN
    return qt_error_string(ERROR_FILE_NOT_FOUND);
#else
    return QStringLiteral("Die Datei oder der Ordner existiert nicht.");
#endif
}

QString missingFolderReason()
{
#ifdef Q_OS_WIN
    return qt_error_string(ERROR_PATH_NOT_FOUND);
#else
    return QStringLiteral("Die Datei oder der Ordner existiert nicht.");
#endif
}

QString invalidNameReason()
{
#ifdef Q_OS_WIN
    return qt_error_string(ERROR_INVALID_NAME);
#else
    // Unix allows every character but the slash and NUL in a name.
    return missingFileReason();
#endif
}
