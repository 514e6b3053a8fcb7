#pragma once

#include "print/PdfFile.h"
#include "print/PrintJob.h"

#include <QString>
#include <QStringList>

class Inquiry;

// The PDF file an inquiry file is printed to in folder: its name with ".pdf" in place of its extension, as the
// window suggests it ("Anfrage.pdf" for a name that is all extension).
QString pdfFileNameIn(const QString& folder, const QString& inquiryFile);

// With --embed the PDF carries the inquiry read from file as the program saves it, of the file's date.
void attachInquiry(PdfOptions& options, const Inquiry& inquiry, const QString& file);

// Prints each inquiry file as "pdf FILE OUT" would (with embed, each PDF carries its inquiry), to its PDF file in
// folder, one after another in this one process, and says on stdout which PDF files it wrote. A PDF file that is there
// already stays as it is unless overwrite is given, and so does one this call has written for an earlier file of the
// same name. Every file is tried; the result is the worst exit status of them all.
int printIntoFolder(const QStringList& files, const QString& folder, bool overwrite, SheetRange range,
                    const PdfOptions& options, bool embed);
