#pragma once

#include "print/PrintJob.h"

class QPrinter;

// The sheets the print dialog left on the printer: all, the selection (the sheet shown in the notebook), or the
// page numbers, which stand for sheet numbers.
SheetRange sheetRange(const QPrinter& printer, int currentIndex);
