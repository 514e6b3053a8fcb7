#include "printer/QtPrintDevice.h"

#include "core/LumoraError.h"
#include "print/PdfExport.h"
#include "print/PdfFile.h"

#include <QPaintEngine>
#include <QPrinter>

QtPrintDevice::QtPrintDevice(QPrinter& printer) : m_printer(printer), m_canvas(printer) {}

QtPrintDevice::~QtPrintDevice()
{
    m_canvas.attach(nullptr);
    if (m_painter.isActive()) {
        m_painter.end();
    }
}

PageMetrics QtPrintDevice::metrics() const
{
    const QRectF paper = m_printer.paperRect(QPrinter::DevicePixel);
    const QRectF page = m_printer.pageRect(QPrinter::DevicePixel);
    PageMetrics m;
    m.pixelsPerInchX = m_printer.logicalDpiX();
    m.pixelsPerInchY = m_printer.logicalDpiY();
    m.physicalWidth = qRound(paper.width());
    m.physicalHeight = qRound(paper.height());
    m.physicalOffsetX = qRound(page.left() - paper.left());
    m.physicalOffsetY = qRound(page.top() - paper.top());
    return m;
}

QString QtPrintDevice::printerName() const
{
    if (m_printer.outputFormat() == QPrinter::PdfFormat) {
        return m_printer.outputFileName();
    }
    return m_printer.printerName();
}

void QtPrintDevice::beginDoc(const QString& title)
{
    m_printer.setDocName(title);
    m_printer.setCreator(QStringLiteral("Lumora"));
    if (!m_painter.begin(&m_printer)) {
        if (m_printer.outputFormat() == QPrinter::PdfFormat) {
            throw fileNotWritable(printerName());
        }
        throw LumoraError(QStringLiteral("Der Drucker \"%1\" kann nicht drucken.").arg(printerName()));
    }
    m_canvas.attach(&m_painter);
}

void QtPrintDevice::newPage()
{
    if (!m_printer.newPage()) {
        throw LumoraError(QStringLiteral("Der Drucker \"%1\" kann keine neue Seite beginnen.").arg(printerName()));
    }
}

void QtPrintDevice::endDoc()
{
    m_canvas.attach(nullptr);
    if (m_painter.isActive() && !m_painter.end()) {
        throw LumoraError(QStringLiteral("Der Druck auf \"%1\" konnte nicht abgeschlossen werden.").arg(printerName()));
    }
}

void QtPrintDevice::abortDoc()
{
    m_canvas.attach(nullptr);
    // The preview drops its pages on abort but keeps them listed for its widget: it is only ended, and the caller
    // closes it.
    const QPaintEngine* engine = m_printer.paintEngine();
    if (engine && engine->type() != QPaintEngine::Picture) {
        m_printer.abort();
    }
    if (m_painter.isActive()) {
        m_painter.end();
    }
}

void setUpPdfPrinter(QPrinter& printer, const QString& fileName)
{
    const PdfOptions options = a4PdfOptions();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fileName);
    printer.setResolution(options.resolution);
    printer.setPageLayout(options.layout);
}
