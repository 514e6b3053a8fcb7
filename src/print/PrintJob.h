#pragma once

#include "print/PrintContext.h"

class AnfrageNotebook;
class PrintDevice;
class QPrinter;

// The sheets to print, by sheet number: 1 to 7 are the inquiry, 0 the instructions sheet, which prints nothing.
struct SheetRange
{
    int from = 1;
    int to = 7;
};

// The sheets the print dialog left on the printer: all, the selection (the sheet shown in the notebook), or the
// page numbers, which stand for sheet numbers.
SheetRange sheetRange(const QPrinter& printer, int currentIndex);

// One print job of the inquiry held by form: the sheets of the range that hold input are laid out once to count
// the pages and once more to draw and number them, each sheet beginning on a page of its own. When no sheet of the
// range holds input, no document is begun and 0 is returned. The document is ended also when an error interrupts
// the job; the error (LumoraError) then goes on to the caller, as does a job whose pages drawn differ from the
// pages counted. Returns the number of pages printed.
int printInquiry(PrintDevice& device, const AnfrageNotebook& form, SheetRange range,
                 const Clock& clock = systemClock());

// The pages printInquiry would print, found by its counting pass alone; the device is not asked to draw.
int countPages(PrintDevice& device, const AnfrageNotebook& form, SheetRange range);
