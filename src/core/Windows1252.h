#pragma once

// Windows-1252, the single-byte character set of the fill-in instructions' RTF.

// The character a Windows-1252 byte stands for. The five bytes it leaves undefined map to the C1 controls of the
// same value, as Windows converts them.
char16_t fromWindows1252(unsigned char byte);
