#pragma once

// Form vocabulary: SaveInquiryFile, WriteSheet.

#include <QByteArray>
#include <QString>

#include <functional>

class Inquiry;

// The inquiry file of sheets 1 to 7, byte for byte as the program writes it: UTF-8, CR LF line ends, two blanks
// per level, one panel per sheet and one control element per field in enumeration order. Characters that XML 1.0
// cannot carry (control characters other than tab, CR and LF, lone surrogates, U+FFFE, U+FFFF) are written as "?",
// so that every file written can be read back.
QByteArray inquiryXml(const Inquiry& inquiry);

// Asked, with the question for the user, before a file that cannot be replaced is written in place; true to do it.
using InPlaceConsent = std::function<bool(const QString& question)>;

// Writes the inquiry to fileName, replacing a file of that name (SaveFile). The file is replaced only once it is
// complete, on the disk and closed without an error: a save that fails leaves the earlier file as it was, leaves no
// temporary file behind and throws LumoraError with the file's name and the description of the failure. A target
// that is no regular file (a device, a pipe, a folder), a write-protected file or a loop of symbolic links is
// refused; a symbolic link to a file is followed, and that file keeps its mode, access control list and extended
// attributes, and its owner and group as far as the saver may set them. A file mounted onto its place on its own,
// which cannot be replaced, is written in place only when mayWriteInPlace agrees; without it the message says why.
void SaveInquiryFile(const Inquiry& inquiry, const QString& fileName, const InPlaceConsent& mayWriteInPlace = {});
