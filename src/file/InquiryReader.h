#pragma once

// Form vocabulary: LoadInquiryFile, ReadPanel, ReadControlElement; LoadInquiry mirrors LoadInquiryFile.

#include "core/LumoraError.h"

#include <QString>

class Inquiry;
class QIODevice;

// The file could not be opened at all (it is missing, a folder, not a regular file, not readable): nothing of it
// has been read.
class FileNotOpenedError : public LumoraError
{
public:
    using LumoraError::LumoraError;
};

// What reading a file came to, when it did not end with an error.
struct LoadResult
{
    enum class Outcome {
        Read,          // the file's values are in the fields
        ForeignFormat, // no inquiry of ours: no field changed, message says so and is for the user
    };
    Outcome outcome = Outcome::Read;
    QString message;
    bool fromPdf = false; // the file was a PDF, and what was read is the inquiry it carries
};

// Reads an inquiry file into the inquiry's fields (Open resets them first). A PDF file is read for the inquiry it
// carries (InquiryPdf); one that carries none is a foreign format. Values are applied one after another
// in document order through FieldRules, so the rules of sheet 5 run as they would on clicks; texts keep every
// character the file holds. Fields the file does not name keep their values. A field is named as its widget is,
// letters A to Z without case.
//
// Throws LumoraError when the file cannot be read or is not well-formed XML (no field has changed then; the
// message is the parser's description, "Linie: N" and the start of the source line), and when an element cannot be
// read (the elements before it are applied, the rest not); FileNotOpenedError when it cannot be opened at
// all. Shows nothing itself.
LoadResult LoadInquiryFile(Inquiry& inquiry, const QString& fileName);

// The same from an open device, which must be readable and should be seekable (for the source line of a parse
// error). LoadInquiryFile reads through it.
LoadResult LoadInquiry(Inquiry& inquiry, QIODevice& device);
