#pragma once

#include <QRandomGenerator>
#include <QString>

// A problem description of the given size in bytes: paragraphs of German-looking words of 2 to 12 letters, some
// paragraphs long, some a single line, some empty, joined by CR LF as a memo holds them. The same seed every time,
// so that every benchmark prints and previews the same text.
inline QString memoText(qsizetype size)
{
    QRandomGenerator random(4711);
    static const QString letters = QStringLiteral("eeeeennnniiiisssrrraaattdhulcgmobwfkzpvjyxqäöüß");
    QString text;
    text.reserve(size + 64);
    while (text.size() < size) {
        const int words = random.bounded(100) < 10 ? 0 : int(random.bounded(1, 120));
        for (int w = 0; w < words; ++w) {
            const int length = int(random.bounded(2, 13));
            for (int i = 0; i < length; ++i) {
                text += letters[random.bounded(int(letters.size()))];
            }
            text += w + 1 < words ? QStringLiteral(" ") : QString();
        }
        text += QStringLiteral("\r\n");
    }
    text.truncate(size);
    return text;
}
