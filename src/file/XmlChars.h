#pragma once

// The characters XML 1.0 gives a meaning of their own, for the scanner, the reader and the writer alike.

// White space between markup: blank, tab, CR and LF, and nothing else (not a no-break space).
constexpr bool isXmlSpace(char32_t c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A character an XML 1.0 document may hold at all, as text or in a reference.
constexpr bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}
