#pragma once

#include <QString>

// Field texts hold what Windows-1252 can hold. Text from a file is folded to it: every code point without a
// Windows-1252 form (an arrow, an emoji, a lone surrogate) becomes one "?".
QString foldToWindows1252(const QString& text);

bool hasWindows1252Form(char32_t codePoint);
