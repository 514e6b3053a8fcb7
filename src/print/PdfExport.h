#pragma once

#include "print/PrintJob.h"

#include <QString>

class AnfrageNotebook;
class QPrinter;

// Sets the printer up to write a PDF file: A4 at 600 dpi, the printable area 100 device pixels in from each edge.
void setUpPdfPrinter(QPrinter& printer, const QString& fileName);

// Prints the range of the inquiry to a PDF file; returns the number of pages. Throws LumoraError when the file
// cannot be written.
int exportPdf(const AnfrageNotebook& form, const QString& fileName, SheetRange range,
              const Clock& clock = systemClock());
