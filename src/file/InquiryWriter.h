#pragma once

// Form vocabulary: SaveInquiryFile, WriteSheet; SaveInquiry mirrors SaveInquiryFile.

#include <QByteArray>
#include <QString>

class Inquiry;
class QIODevice;

// The inquiry file of sheets 1 to 7, byte for byte as the program writes it: UTF-8, CR LF line ends, two blanks
// per level, one panel per sheet and one control element per field in enumeration order. Characters that XML 1.0
// cannot carry (control characters other than tab, CR and LF, lone surrogates, U+FFFE, U+FFFF) are written as "?",
// so that every file written can be read back.
QByteArray inquiryXml(const Inquiry& inquiry);

// Writes the inquiry to fileName, replacing a file of that name (SaveFile). The file is replaced only once it is
// complete and on the disk: a save that fails leaves the earlier file as it was, leaves no temporary file behind and
// throws LumoraError with the file's name and the description of the failure. A target that is no regular file (a
// device, a pipe, a folder), a write-protected file or a loop of symbolic links is refused; a symbolic link to a
// file is followed, and that file keeps its mode, and its owner and group as far as the saver may set them.
void SaveInquiryFile(const Inquiry& inquiry, const QString& fileName);

// The same onto an open device. Every write is checked against the size written; a file device is flushed and
// checked, and a QSaveFile synced to the disk and committed, or its writing cancelled on any failure.
// Throws LumoraError with the device's description of the failure.
void SaveInquiry(const Inquiry& inquiry, QIODevice& device);
