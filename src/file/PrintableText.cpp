#include "file/PrintableText.h"

QString printableText(QString text)
{
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t' && u != u'\n') || (u >= 0x7F && u < 0xA0)) {
            c = QLatin1Char('?');
        }
    }
    return text;
}
