#pragma once

#include <QString>

// Windows-1252, the character set of the institute's systems and of the fill-in instructions.

// Field texts hold what Windows-1252 can hold. Text from a file is folded to it: every code point without a
// Windows-1252 form (an arrow, an emoji, a lone surrogate) becomes one "?".
QString foldToWindows1252(const QString& text);

bool hasWindows1252Form(char32_t codePoint);

// The character a Windows-1252 byte stands for. The five bytes it leaves undefined map to the C1 controls of the
// same value, as Windows converts them.
char16_t fromWindows1252(unsigned char byte);
