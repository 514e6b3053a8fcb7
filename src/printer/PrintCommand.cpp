#include "printer/PrintCommand.h"

#include "print/PdfExport.h"
#include "printer/QtPrintDevice.h"

#include <QPaintEngine>
#include <QPrinter>

bool printsToPdfFile(QPrinter& printer)
{
    // A preview swaps the printer's engine for one of its own and leaves the output format as it was.
    const QPaintEngine* engine = printer.paintEngine();
    return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty() && engine &&
           engine->type() == QPaintEngine::Pdf;
}

QString printOnPrinter(QPrinter& printer, const Inquiry& form, SheetRange range, const Clock& clock)
{
    int pages = 0;
    if (printsToPdfFile(printer)) {
        PdfOptions options;
        options.layout = printer.pageLayout();
        options.resolution = printer.resolution();
        options.version = printer.pdfVersion();
        options.copies = printer.copyCount();
        options.collate = printer.collateCopies();
        pages = exportPdf(form, printer.outputFileName(), range, clock, options);
    } else {
        QtPrintDevice device(printer);
        pages = printInquiry(device, form, range, clock);
    }
    return pages == 0 ? nothingToPrintMessage() : QString();
}

QString checkSomethingToPrint(QPrinter& printer, const Inquiry& form, SheetRange range)
{
    QtPrintDevice device(printer);
    return countPages(device, form, range) == 0 ? nothingToPrintMessage() : QString();
}
