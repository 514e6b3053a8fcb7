#include "print/PrintJob.h"

#include "print/SheetPrinters.h"

#include <QPrinter>

SheetRange sheetRange(const QPrinter& printer, int currentIndex)
{
    switch (printer.printRange()) {
    case QPrinter::Selection:
        return {currentIndex, currentIndex};
    case QPrinter::PageRange:
        return {printer.fromPage(), printer.toPage()};
    default:
        return {1, 7};
    }
}

int printInquiry(PrintDevice& device, const AnfrageNotebook& form, SheetRange range, const Clock& clock)
{
    TDrawHelper drawHelper;
    TPrintContext context(device, form, drawHelper, clock);
    context.ReadPageMetrics();
    drawHelper.PixelsPerInchX = context.PixelsPerInchX;
    drawHelper.PixelsPerInchY = context.PixelsPerInchY;
    drawHelper.InsetLeft = 10;
    drawHelper.InsetTop = 20;
    drawHelper.InsetBottom = 5;

    device.beginDoc();
    try {
        context.Printing = false;
        context.PageNo = 0;
        context.PageCount = 0;
        context.FromSheet = range.from;
        context.ToSheet = range.to;
        context.HasContent.fill(false);

        // Only sheets 1 to 7 have printers; the instructions sheet prints and counts nothing.
        const int first = std::max(context.FromSheet, 1);
        const int last = std::min(context.ToSheet, 7);

        // Counting pass: nothing is drawn; every page break and the first page of every sheet with input count.
        for (int s = first; s <= last; ++s) {
            if (s == 2)
                drawHelper.InsetTop = 10;
            context.HasContent[s] = sheetPrinter(s)(context);
            if (context.HasContent[s])
                ++context.PageNo;
        }

        context.Printing = true;
        context.PageCount = context.PageNo;
        context.PageNo = 1;
        for (int s = first; s <= last; ++s) {
            if (!context.HasContent[s])
                continue;
            if (s == 2)
                drawHelper.InsetTop = 10;
            sheetPrinter(s)(context);
            ++context.PageNo;
            context.EndSheet();
        }
    } catch (...) {
        // The document is ended on every path; the first error is the one the user hears of.
        try {
            device.endDoc();
        } catch (...) {
        }
        throw;
    }
    device.endDoc();
    return context.PageCount;
}
