// Form vocabulary: CheckRequiredFields, CheckRequiredList, CheckHintergrund, CheckDokumente, FormatMissingList.
#pragma once

#include "inquiry/FieldTable.h"
#include "inquiry/RequiredFieldLists.h"

#include <QList>
#include <QString>
#include <QStringList>

class Inquiry;

// The completeness check: which mandatory parts of the inquiry are still empty. It only reads the inquiry and shows
// nothing; the caller puts a non-empty result into the error box and goes on with its command whatever it says.

// One finding of the check: the lines it adds to the message (a line that begins with two blanks continues the
// entry above it), the sheet (1 to 7) it concerns, and the fields that would settle it.
struct MissingItem
{
    int sheet = 0;
    QStringList lines;
    QList<Field> fields;
};
using MissingList = QList<MissingItem>;

// The whole message: the heading, CR LF and the body of FormatMissingList. Empty when nothing is missing.
QString CheckRequiredFields(const Inquiry& inquiry, const RequiredFieldLists& lists);

// Everything the check finds, in the order of the message's lines; the message is made from exactly these.
MissingList findMissing(const Inquiry& inquiry, const RequiredFieldLists& lists);

// The message for these lines: the heading for one line or for several, CR LF and the body. Empty for no lines.
QString formatMissingMessage(const QStringList& missing);

// The lines of the items, in order.
QStringList missingLines(const MissingList& items);

// The steps of the check, each appending its findings to the missing list.

// Appends the display text of every entry whose Edit or Memo holds no more than threshold characters, untrimmed; a
// memo's line breaks count as CR LF. Other kinds are passed over.
void CheckRequiredList(const Inquiry& inquiry, const QList<RequiredField>& list, MissingList& missing, int threshold);

// The rules of the background sheet: a category, a reason, the texts of a chosen "Sonstiges", the assurance.
void CheckHintergrund(const Inquiry& inquiry, MissingList& missing);

// The documents sheet: documents named without the anonymisation assurance.
void CheckDokumente(const Inquiry& inquiry, MissingList& missing);

// One line per entry, each preceded by CR LF, so the body begins with a line break; entries get "- " in front,
// continuation lines stay as they are.
QString FormatMissingList(const QStringList& missing);
