// Form vocabulary: TPrintContext, TDrawHelper.
#pragma once

#include "print/PrintContext.h"
#include "print/PrintProgress.h"

class Inquiry;
class PrintDevice;

// The sheets to print, by sheet number: 1 to 7 are the inquiry, 0 the instructions sheet, which prints nothing.
struct SheetRange
{
    int from = 1;
    int to = 7;
};

// Sets a job's text layout up for a printer of these metrics: its resolution and the insets every box has.
void setUpDrawHelper(TDrawHelper& drawHelper, const PageMetrics& metrics);
// Before a sheet is laid out, in either pass: the top inset belongs to the sheet.
void beginSheet(TDrawHelper& drawHelper, int sheet);

// One print job of the inquiry held by form: the sheets of the range that hold input are laid out once to count
// the pages and once more to draw and number them, each sheet beginning on a page of its own. When no sheet of the
// range holds input, no document is begun and 0 is returned. The document is ended also when an error interrupts
// the job; the error (LumoraError) then goes on to the caller, as does a job whose pages drawn differ from the
// pages counted. Returns the number of pages printed. The progress hears of every page in both passes; when it
// cancels, a begun document is aborted and PrintCancelled goes on to the caller.
int printInquiry(PrintDevice& device, const Inquiry& form, SheetRange range, const Clock& clock = systemClock(),
                 const PrintProgress& progress = {});

// Whether printInquiry would print anything: its counting pass, up to the first sheet that holds input.
bool hasSomethingToPrint(PrintDevice& device, const Inquiry& form, SheetRange range);

// The message when no sheet of the range holds input.
QString nothingToPrintMessage();
