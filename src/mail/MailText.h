#pragma once

#include <QDate>
#include <QString>

// The words an e-mail hands to the mail program. On Linux they pass through xdg-email, a shell script that runs them
// through sh's echo (which reads a backslash as the start of an escape: "\c" ends the text, "\0056" is a dot) and, for
// Thunderbird, puts the attachment's path between apostrophes. So nothing handed over may carry a character those
// steps read as their own: the file name of the attachment is made of letters, digits, "-", "_" and "." only, and
// the texts carry no backslash, quote, apostrophe or control character.

// A file name made only of A-Z, a-z, 0-9, "-", "_" and ".": umlauts and ß are written out (ä → ae, ß → ss), other
// letters lose their accents, every other run of characters becomes one "-". Empty when nothing of text is left.
QString plainFileWord(const QString& text);

// The attachment's name: "Anfrage-" + the institution in plain words + "-" + the date + ".xml", the institution cut
// so that the name stays short (at most 80 characters).
QString plainAttachmentName(const QString& institution, QDate date);

// True when path reaches the mail program unchanged: made of the characters of a plain file name and "/".
bool isPlainPath(const QString& path);

// One line of text as it can go into a subject or body: line breaks, tabs and other control characters become blanks,
// a backslash becomes "/", quotes and apostrophes their typographic forms; runs of blanks are one blank, and the ends
// are trimmed.
QString safeMailLine(const QString& text);

// True when text holds only what safeMailLine leaves and line feeds between lines.
bool isSafeMailText(const QString& text);
