#include "check/CompletenessCheck.h"

#include "core/Blank.h"
#include "form/AnfrageNotebook.h"
#include "form/FieldAccess.h"
#include "form/MemoEdit.h"
#include "form/RequiredFieldLists.h"

#include <QPlainTextEdit>
#include <QTextDocument>
#include <QWidget>

namespace {

const QString crlf = QStringLiteral("\r\n");

const QString hintergrundPrefix = QStringLiteral("5. Hintergrund: ");
const QString dokumentePrefix = QStringLiteral("7. Dokumente: ");

// The lines of the background rules, leading blanks included: two or more blanks mark a continuation line.
const QString lineAtLeastOne = QStringLiteral("5. Hintergrund: Mindestens eines der Felder");
const QString lineCategories =
    QStringLiteral("          Kodierung, Zusatzentgelt, Abrechnungsbestimmungen, Gruppierung oder sonstiges ");
const QString lineReasons1 =
    QStringLiteral("          strittiger Sachverhalt, aktueller Rechtsstreit, schwierig zu kodierender Einzelfall,");
const QString lineReasons2 =
    QStringLiteral("          schwierig zu kodierender häufig auftretender Sachverhalt, oder sonstiges");
const QString lineMustBeSet = QStringLiteral("       muss gesetzt werden.");
const QString lineCategoryText = QStringLiteral(
    "5. Hintergrund: Wenn Kategorie \"Sonstiges\" gesetzt, muss auch der entsprechende Text gefüllt werden.");
const QString lineReasonText = QStringLiteral(
    "5. Hintergrund: Wenn Sachverhalt \"Sonstiges\" gesetzt, muss auch der entsprechende Text gefüllt werden.");

bool isChecked(const AnfrageNotebook& notebook, Field field)
{
    return fieldChecked(notebook.field(field));
}

QStringList names(const ChoiceGroup& group)
{
    QStringList result;
    for (Field choice : group.allChoices()) {
        result << fieldName(choice);
    }
    return result;
}

bool anyChecked(const AnfrageNotebook& notebook, const ChoiceGroup& group)
{
    for (Field choice : group.allChoices()) {
        if (isChecked(notebook, choice)) {
            return true;
        }
    }
    return false;
}

// The check runs after every keystroke for the marks: a memo's document is looked at in place instead of reading
// its whole text. Its line breaks are separators there, blanks in the text read from the memo.
bool memoEmptyAfterTrimming(const AnfrageNotebook& notebook, Field field)
{
    const QTextDocument* document = notebook.memo(field)->document();
    const int length = document->characterCount() - 1;
    for (int i = 0; i < length; ++i) {
        const QChar c = document->characterAt(i);
        if (!isBlank(c) && c != QChar::ParagraphSeparator && c != QChar::LineSeparator) {
            return false;
        }
    }
    return true;
}

// A memo of more than twice threshold UTF-16 units holds more than threshold characters, however many of them are
// surrogate pairs: its text need not be read to know that it is filled.
bool memoLongerThan(const QWidget* field, int threshold)
{
    const auto* memo = qobject_cast<const QPlainTextEdit*>(field);
    return memo && memo->document()->characterCount() - 1 > 2 * qsizetype(threshold);
}

// Characters, not UTF-16 units: a character outside the Basic Multilingual Plane is one character.
qsizetype characterCount(const QString& text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!(text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())) {
            ++count;
        }
    }
    return count;
}

} // namespace

void CheckRequiredList(const AnfrageNotebook& notebook, const QStringList& list, MissingList& missing, int threshold)
{
    for (const QString& entry : list) {
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        if (equals < 0) {
            continue;
        }
        const QWidget* field = notebook.FindControlByName(entry.left(equals));
        const auto kind = field ? fieldKindOf(field) : std::nullopt;
        if (kind != FieldKind::Edit && kind != FieldKind::Memo) {
            continue;
        }
        if (!memoLongerThan(field, threshold) && characterCount(fieldText(field)) <= threshold) {
            const FieldDef* row = fieldDef(field->objectName());
            missing.append({row ? row->sheet : 0, {entry.mid(equals + 1)}, {field->objectName()}});
        }
    }
}

void CheckHintergrund(const AnfrageNotebook& notebook, MissingList& missing)
{
    constexpr int sheet = 5;
    // Each choice group needs a choice, and a chosen "Sonstiges" needs its text.
    const struct
    {
        const ChoiceGroup& group;
        QStringList noChoice;
        QString noText;
    } groups[] = {
        {categoryGroup(), {lineAtLeastOne, lineCategories, lineMustBeSet}, lineCategoryText},
        {reasonGroup(), {lineAtLeastOne, lineReasons1, lineReasons2, lineMustBeSet}, lineReasonText},
    };
    for (const auto& entry : groups) {
        if (!anyChecked(notebook, entry.group)) {
            missing.append({sheet, entry.noChoice, names(entry.group)});
        }
        if (isChecked(notebook, entry.group.sonstiges) && memoEmptyAfterTrimming(notebook, entry.group.sonstigesMemo)) {
            missing.append({sheet, {entry.noText}, {fieldName(entry.group.sonstigesMemo)}});
        }
    }
    // The assurance's own enabled state counts, not whether a window around the notebook is disabled.
    const QWidget* box = notebook.field(Field::cbHintergrundKeinStreitfall);
    if (box->isEnabledTo(&notebook) && !fieldChecked(box)) {
        const QString assurance = fieldName(Field::cbHintergrundKeinStreitfall);
        missing.append({sheet, {hintergrundPrefix + notebook.caption(assurance)}, {assurance}});
    }
}

void CheckDokumente(const AnfrageNotebook& notebook, MissingList& missing)
{
    const bool documentsNamed = !memoEmptyAfterTrimming(notebook, Field::memDokumente) ||
                                !memoEmptyAfterTrimming(notebook, Field::memDokumentePerPost);
    if (documentsNamed && !isChecked(notebook, Field::cbDokumenteAnonymisiert)) {
        const QString assurance = fieldName(Field::cbDokumenteAnonymisiert);
        missing.append({7, {dokumentePrefix + notebook.caption(assurance)}, {assurance}});
    }
}

QString FormatMissingList(const QStringList& missing)
{
    QString body;
    for (const QString& line : missing) {
        body += crlf;
        if (!line.startsWith(QLatin1String("  "))) {
            body += QLatin1String("- ");
        }
        body += line;
    }
    return body;
}

MissingList FindMissing(const AnfrageNotebook& notebook, const RequiredFieldLists& lists)
{
    MissingList missing;
    CheckRequiredList(notebook, lists.slPflichtStamm, missing, 1);
    CheckRequiredList(notebook, lists.slPflichtFreitext, missing, 1);
    CheckHintergrund(notebook, missing);
    CheckDokumente(notebook, missing);
    // The counts of sheet 6 come last, after the documents sheet; a single digit fills them.
    CheckRequiredList(notebook, lists.slPflichtRelevanz, missing, 0);
    return missing;
}

QStringList missingLines(const MissingList& items)
{
    QStringList lines;
    for (const MissingItem& item : items) {
        lines += item.lines;
    }
    return lines;
}

QString CheckRequiredFields(const AnfrageNotebook& notebook, const RequiredFieldLists& lists)
{
    return FormatMissingMessage(missingLines(FindMissing(notebook, lists)));
}

QString FormatMissingMessage(const QStringList& missing)
{
    if (missing.isEmpty()) {
        return {};
    }
    const QString heading = missing.size() == 1 ? QStringLiteral("Folgendes Pflichtfeld ist nicht gefüllt:")
                                                : QStringLiteral("Folgende Pflichtfelder sind nicht gefüllt:");
    return heading + crlf + FormatMissingList(missing);
}
