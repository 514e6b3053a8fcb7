#pragma once

#include <QByteArray>
#include <QString>

class AnfrageNotebook;

// The inquiry file of the notebook's sheets 1 to 7, byte for byte as the program writes it: UTF-8, CR LF line
// ends, two blanks per level, one panel per sheet and one control element per field in enumeration order.
// Characters that XML 1.0 cannot carry (control characters other than tab, CR and LF, lone surrogates, U+FFFE,
// U+FFFF) are written as "?", so that every file written can be read back.
QByteArray InquiryXml(const AnfrageNotebook& notebook);

// Writes the inquiry to fileName, replacing a file of that name. The file is replaced only once it is complete:
// a save that fails leaves the earlier file as it was and throws LumoraError with Qt's description of the failure.
void SaveInquiryFile(const AnfrageNotebook& notebook, const QString& fileName);
