#pragma once

#include "print/PrintProgress.h"

#include <QString>

class Inquiry;

// The copy of a sent or saved inquiry that a hospital keeps: the printout of sheets 1 to 7 as PDF/A-3b, with the
// inquiry file attached as "anfrage.xml" (InquiryPdf), the bytes the program saved to inquiryFile and of its date.
// Written as a whole or not at all; returns the number of pages, 0 when no sheet holds input and nothing was
// written. Throws LumoraError when pdfFile is inquiryFile itself (under any spelling of its name) or cannot be
// written, PrintCancelled when the progress cancelled the job; pdfFile then keeps what it held.
int writePdfCopy(const Inquiry& inquiry, const QString& inquiryFile, const QString& pdfFile,
                 const PrintProgress& progress = {});

// Why pdfFile must not be written as the copy of the inquiry saved as inquiryFile (it is that file), or an empty
// string.
QString pdfCopyRefusal(const QString& pdfFile, const QString& inquiryFile);
