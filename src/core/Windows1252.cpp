#include "core/Windows1252.h"

#include <algorithm>
#include <array>

namespace {

// What Windows-1252 puts at 0x80 to 0x9F; the rest of its bytes are the code points of the same value.
constexpr std::array<char16_t, 32> upperControlRange{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool isPlain(char16_t c)
{
    return c < 0x80 || (c >= 0xA0 && c <= 0xFF);
}

} // namespace

char16_t fromWindows1252(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? upperControlRange[byte - 0x80] : char16_t(byte);
}

bool hasWindows1252Form(char32_t codePoint)
{
    if (codePoint > 0xFFFF) {
        return false;
    }
    const auto c = char16_t(codePoint);
    return isPlain(c) || std::find(upperControlRange.begin(), upperControlRange.end(), c) != upperControlRange.end();
}

QString foldToWindows1252(const QString& text)
{
    const auto first = std::find_if_not(text.cbegin(), text.cend(), [](QChar c) { return isPlain(c.unicode()); });
    if (first == text.cend()) {
        return text;
    }
    QString folded;
    folded.reserve(text.size());
    folded.append(QStringView(text.cbegin(), first));
    for (auto it = first; it != text.cend(); ++it) {
        const char16_t c = it->unicode();
        if (QChar::isHighSurrogate(c) && it + 1 != text.cend() && (it + 1)->isLowSurrogate()) {
            ++it; // one code point, one question mark
            folded.append(QLatin1Char('?'));
        } else {
            folded.append(hasWindows1252Form(c) ? QChar(c) : QLatin1Char('?'));
        }
    }
    return folded;
}
