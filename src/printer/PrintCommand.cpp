#include "printer/PrintCommand.h"

#include "print/CopiesDevice.h"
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

namespace {

// True while the printer fills a preview: its engine keeps pictures of the pages.
bool isPreview(QPrinter& printer)
{
    const QPaintEngine* engine = printer.paintEngine();
    return engine && engine->type() == QPaintEngine::Picture;
}

} // namespace

QString printOnPrinter(QPrinter& printer, const Inquiry& form, SheetRange range, const PrintProgress& progress,
                       const Clock& clock)
{
    int pages = 0;
    if (printsToPdfFile(printer)) {
        PdfOptions options;
        options.layout = printer.pageLayout();
        options.resolution = printer.resolution();
        options.version = printer.pdfVersion();
        options.copies = printer.copyCount();
        options.collate = printer.collateCopies();
        pages = exportPdf(form, printer.outputFileName(), range, clock, options, progress);
    } else if (isPreview(printer)) {
        QtPrintDevice device(printer);
        pages = printInquiry(device, form, range, clock, progress);
    } else {
        // Qt cannot take back what a printer was given (its abort does nothing for CUPS or Windows printers): the
        // job is held back until it is whole, so that a cancelled one sends nothing.
        QtPrintDevice device(printer);
        CopiesDevice whole(device, 1, true);
        pages = printInquiry(whole, form, range, clock, progress);
    }
    return pages == 0 ? nothingToPrintMessage() : QString();
}

QString checkSomethingToPrint(QPrinter& printer, const Inquiry& form, SheetRange range)
{
    QtPrintDevice device(printer);
    return hasSomethingToPrint(device, form, range) ? QString() : nothingToPrintMessage();
}
