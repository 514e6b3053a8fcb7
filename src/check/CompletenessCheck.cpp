#include "check/CompletenessCheck.h"

#include "core/Blank.h"
#include "inquiry/Inquiry.h"

#include <algorithm>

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

QList<Field> fields(const ChoiceGroup& group)
{
    const auto choices = group.allChoices();
    return QList<Field>(choices.begin(), choices.end());
}

bool anyChecked(const Inquiry& inquiry, const ChoiceGroup& group)
{
    const auto choices = group.allChoices();
    return std::any_of(choices.begin(), choices.end(), [&inquiry](Field choice) { return inquiry.isChecked(choice); });
}

// A memo's line breaks are blanks too.
bool emptyAfterTrimming(const Inquiry& inquiry, Field field)
{
    const QString& text = inquiry.text(field);
    return std::all_of(text.begin(), text.end(), isBlank);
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

void CheckRequiredList(const Inquiry& inquiry, const QList<RequiredField>& list, MissingList& missing, int threshold)
{
    for (const RequiredField& entry : list) {
        const FieldDef& field = fieldDef(entry.field);
        if (field.kind != FieldKind::Edit && field.kind != FieldKind::Memo) {
            continue;
        }
        // A text of more than twice threshold UTF-16 units holds more than threshold characters, however many of
        // them are surrogate pairs: a long memo need not be counted to know that it is filled.
        const QString& text = inquiry.text(entry.field);
        if (text.size() <= 2 * qsizetype(threshold) && characterCount(text) <= threshold) {
            missing.append({field.sheet, {entry.text}, {entry.field}});
        }
    }
}

void CheckHintergrund(const Inquiry& inquiry, MissingList& missing)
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
        if (!anyChecked(inquiry, entry.group)) {
            missing.append({sheet, entry.noChoice, fields(entry.group)});
        }
        if (inquiry.isChecked(entry.group.sonstiges) && emptyAfterTrimming(inquiry, entry.group.sonstigesMemo)) {
            missing.append({sheet, {entry.noText}, {entry.group.sonstigesMemo}});
        }
    }
    // Closed for input while a dispute is declared: then there is nothing to assure.
    constexpr Field assurance = Field::cbHintergrundKeinStreitfall;
    if (inquiry.isEnabled(assurance) && !inquiry.isChecked(assurance)) {
        missing.append({sheet, {hintergrundPrefix + QString::fromUtf8(fieldDef(assurance).caption)}, {assurance}});
    }
}

void CheckDokumente(const Inquiry& inquiry, MissingList& missing)
{
    const bool documentsNamed =
        !emptyAfterTrimming(inquiry, Field::memDokumente) || !emptyAfterTrimming(inquiry, Field::memDokumentePerPost);
    constexpr Field assurance = Field::cbDokumenteAnonymisiert;
    if (documentsNamed && !inquiry.isChecked(assurance)) {
        missing.append({7, {dokumentePrefix + QString::fromUtf8(fieldDef(assurance).caption)}, {assurance}});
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

MissingList findMissing(const Inquiry& inquiry, const RequiredFieldLists& lists)
{
    MissingList missing;
    CheckRequiredList(inquiry, lists.slPflichtStamm, missing, 1);
    CheckRequiredList(inquiry, lists.slPflichtFreitext, missing, 1);
    CheckHintergrund(inquiry, missing);
    CheckDokumente(inquiry, missing);
    // The counts of sheet 6 come last, after the documents sheet; a single digit fills them.
    CheckRequiredList(inquiry, lists.slPflichtRelevanz, missing, 0);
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

QString CheckRequiredFields(const Inquiry& inquiry, const RequiredFieldLists& lists)
{
    return formatMissingMessage(missingLines(findMissing(inquiry, lists)));
}

QString formatMissingMessage(const QStringList& missing)
{
    if (missing.isEmpty()) {
        return {};
    }
    const QString heading = missing.size() == 1 ? QStringLiteral("Folgendes Pflichtfeld ist nicht gefüllt:")
                                                : QStringLiteral("Folgende Pflichtfelder sind nicht gefüllt:");
    return heading + crlf + FormatMissingList(missing);
}
