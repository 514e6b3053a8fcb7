// The window's Drucken1Click and Druckvorschau1Click call these.
#pragma once

#include "print/PrintJob.h"

class Inquiry;
class QPrinter;

// What the window's print command does once the print dialog is confirmed: prints the range of the inquiry on the
// printer the dialog left, or, when the dialog chose a file, writes the PDF file as a whole or not at all, with the
// copies and their collation as chosen. Returns the message for the window to show, empty when the job was
// printed. Errors of the printer or the file throw LumoraError. The progress hears of every page; when it cancels,
// PrintCancelled is thrown and nothing is printed: a printer is given the job only once it is whole, a PDF file
// keeps what it held.
QString printOnPrinter(QPrinter& printer, const Inquiry& form, SheetRange range, const PrintProgress& progress = {},
                       const Clock& clock = systemClock());

// The message to show instead of a preview when no sheet of the range holds input; empty otherwise. It lays out
// only up to the first sheet that holds input.
QString checkSomethingToPrint(QPrinter& printer, const Inquiry& form, SheetRange range);

// True when the printer writes a PDF file rather than printing or filling a preview.
bool printsToPdfFile(QPrinter& printer);
