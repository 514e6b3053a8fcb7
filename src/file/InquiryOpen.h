#pragma once

#include <QString>

#include <functional>

class Inquiry;

// Opens an inquiry file the way the window's Open does, for every way a file is opened (Open, the file given at
// start, a dropped file, a recovery copy, lumora-tool): every field reset, then the file read. A file of a foreign
// format leaves the fields reset and its message goes to showMessage. Returns whether the file held an inquiry.
//
// A PDF file that carries an inquiry opens as that inquiry; fromPdf, when given, tells whether the file was a PDF,
// which is never the file to save the inquiry to.
//
// Throws LumoraError as LoadInquiryFile does: the fields are reset then, and the elements before a faulty one
// applied.
bool openInquiryFile(Inquiry& inquiry, const QString& fileName, const std::function<void(const QString&)>& showMessage,
                     bool* fromPdf = nullptr);
