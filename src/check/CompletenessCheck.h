#pragma once

#include <QString>
#include <QStringList>

class AnfrageNotebook;
struct RequiredFieldLists;

// The completeness check: which mandatory parts of the inquiry are still empty. It only reads the fields and shows
// nothing; the caller puts a non-empty result into the error box and goes on with its command whatever it says.

// The whole message: the heading, CR LF and the body of FormatMissingList. Empty when nothing is missing.
QString CheckRequiredFields(const AnfrageNotebook& notebook, const RequiredFieldLists& lists);

// The steps of the check, each appending lines to the missing list. A line that begins with two blanks continues
// the entry above it.

// Appends the display text of every entry ("name=display text") whose Edit or Memo holds no more than threshold
// characters, untrimmed; a memo's line breaks count as CR LF. Other kinds and unknown names are passed over.
void CheckRequiredList(const AnfrageNotebook& notebook, const QStringList& list, QStringList& missing, int threshold);

// The rules of the background sheet: a category, a reason, the texts of a chosen "Sonstiges", the assurance.
void CheckHintergrund(const AnfrageNotebook& notebook, QStringList& missing);

// The documents sheet: documents named without the anonymisation assurance.
void CheckDokumente(const AnfrageNotebook& notebook, QStringList& missing);

// One line per entry, each preceded by CR LF, so the body begins with a line break; entries get "- " in front,
// continuation lines stay as they are.
QString FormatMissingList(const QStringList& missing);
