#pragma once

#include <QString>

// Lines of 80 characters with umlauts and characters that need escaping, joined by CR LF: a memo that costs the
// writer its escapes and its line ends, of about the given size in characters.
inline QString escapedMemoText(qsizetype bytes)
{
    const QString line = QStringLiteral("Kodierung der Hauptdiagnose bei Übernahme & Verlegung <Fall 4711>: Prüfung ");
    QString text;
    text.reserve(bytes + line.size() + 2);
    while (text.size() < bytes) {
        text += line + QStringLiteral("\r\n");
    }
    return text;
}
