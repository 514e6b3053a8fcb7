#include "print/PdfExport.h"

#include "print/QtPrintDevice.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

namespace {

constexpr int PdfResolution = 600;
// 100 device pixels at 600 dpi.
constexpr qreal MarginPoints = 100.0 * 72 / PdfResolution;

} // namespace

void setUpPdfPrinter(QPrinter& printer, const QString& fileName)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fileName);
    printer.setResolution(PdfResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(MarginPoints, MarginPoints, MarginPoints, MarginPoints), QPageLayout::Point);
}

int exportPdf(const AnfrageNotebook& form, const QString& fileName, SheetRange range, const Clock& clock)
{
    QPrinter printer(QPrinter::HighResolution);
    setUpPdfPrinter(printer, fileName);
    QtPrintDevice device(printer);
    return printInquiry(device, form, range, clock);
}
