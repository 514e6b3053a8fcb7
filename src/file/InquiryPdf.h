#pragma once

#include "file/InquiryReader.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

class QIODevice;

// A PDF that carries its inquiry: the printout as PDF/A-3b with the inquiry file embedded as "anfrage.xml"
// (text/xml, relationship Source), so that the copy a hospital keeps also says which inquiry it shows, and the
// program can open that inquiry again from it.
namespace InquiryPdf {

inline constexpr char AttachmentName[] = "anfrage.xml";

// Whether bytes read from the start of a file are the start of a PDF file.
bool startsPdf(const QByteArray& start);

// Turns a PDF/A-1b document, as Qt writes it, into PDF/A-3b with inquiryXml attached byte for byte and modified as
// the date of the file it was saved to. Throws LumoraError when the document cannot be read or is not PDF/A.
QByteArray attachInquiry(const QByteArray& pdfA1b, const QByteArray& inquiryXml, const QDateTime& modified);

// The bytes of the inquiry a PDF carries, or nullopt for a PDF that carries none. Reads the PDF through the
// device, which must be open and seekable, and only the parts that lead to the attachment. Throws LumoraError,
// naming the file as shownName, when the device holds no readable PDF or the attachment cannot be read.
std::optional<QByteArray> embeddedInquiry(QIODevice& device, const QString& shownName);

// Reads the inquiry that a PDF on device carries into the fields as LoadInquiry does; a PDF that carries none
// is a foreign format, whose message says what kind of PDF holds an inquiry. Throws LumoraError as
// embeddedInquiry and LoadInquiry do.
LoadResult loadFromPdf(Inquiry& inquiry, QIODevice& device, const QString& shownName);

} // namespace InquiryPdf
