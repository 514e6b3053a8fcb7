#pragma once

#include <QAccessible>

class QAccessibleInterface;
class QObject;
class QString;

// What a screen reader sees of a QLineEdit: Qt's editable text with its value, selection, caret and editing, with
// two differences that every one-line field needs. The whole text is one run of attributes (a reader that splits
// the line into runs otherwise stops one character short), and the word, sentence or character at, before or after
// any offset, the end of the text included, is answered without ever looping.
QAccessibleInterface* lineEditAccessible(const QString& className, QObject* object);

// Installs lineEditAccessible as an accessibility factory, once for the whole program.
void installLineEditAccessible();

// The item of that kind at, before or after offset in text, with its start and end (end excluded). offset is
// clamped to the text; -1 stands for the end of the text. Where there is no such item (before the first, after the
// last, a character at the very end), the result is empty and start and end are the offset it stopped at.
struct TextItem
{
    int start = 0;
    int end = 0;
};
TextItem textItemAt(const QString& text, int offset, QAccessible::TextBoundaryType boundary);
TextItem textItemBefore(const QString& text, int offset, QAccessible::TextBoundaryType boundary);
TextItem textItemAfter(const QString& text, int offset, QAccessible::TextBoundaryType boundary);
