#pragma once

#include <QString>

class QFontMetrics;
class QMessageBox;

// The error box shows a message line by line as it is written: a line that is too long for the screen wraps, and
// its continuation lines keep the indent of its text, so that the items of the completeness message stay lined up.

// The message as rich text: one paragraph per line, blanks kept, each paragraph indented by the width of its leading
// blanks and "- " mark except on its first line. The text shown is the message exactly.
QString hangingIndentHtml(const QString& text, const QFontMetrics& metrics);

// Sets text into box so that the box fits the screen it opens on and no line is cut.
void setMessageText(QMessageBox& box, const QString& text);
