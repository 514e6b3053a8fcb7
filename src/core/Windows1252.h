#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Windows-1252, the single-byte character set of the fill-in instructions' RTF and of the files Windows editors
// save as "ANSI". It is decoded here rather than by name through Qt, whose Windows build carries no legacy
// encodings.

// The character a Windows-1252 byte stands for. The five bytes it leaves undefined map to the C1 controls of the
// same value, as Windows converts them.
char16_t fromWindows1252(unsigned char byte);

// The bytes decoded one by one; every byte is a character, so a text cut anywhere decodes piece by piece alike.
QString fromWindows1252(QByteArrayView bytes);

// Whether an XML declaration's encoding name means Windows-1252: "windows-1252" or "cp1252", in any case.
bool isWindows1252Name(QStringView name);
