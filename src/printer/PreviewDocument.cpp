#include "printer/PreviewDocument.h"

#include "print/QtCanvas.h"

#include <QPainter>

PreviewDocument::PreviewDocument(QPrinter& printer, const Inquiry& form, SheetRange range,
                                 const PrintProgress& progress, const Clock& clock)
    : m_measuring(printer), m_pages(m_measuring), m_metrics(m_measuring.metrics())
{
    printInquiry(m_pages, form, range, clock, progress);
}

QSize PreviewDocument::paperSize() const
{
    return QSize(m_metrics.physicalWidth, m_metrics.physicalHeight);
}

QImage PreviewDocument::renderPage(int page, QSize size) const
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The kept drawings are in the printer's pixels: the image takes the printer's resolution, so fonts and lines
    // have their sizes on paper, and the painter scales the paper down to the image.
    const int dotsPerMeterX = qRound(m_metrics.pixelsPerInchX / 0.0254);
    const int dotsPerMeterY = qRound(m_metrics.pixelsPerInchY / 0.0254);
    image.setDotsPerMeterX(dotsPerMeterX);
    image.setDotsPerMeterY(dotsPerMeterY);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.scale(qreal(size.width()) / m_metrics.physicalWidth, qreal(size.height()) / m_metrics.physicalHeight);
    // The printer's origin is the corner of its printable area.
    painter.translate(m_metrics.physicalOffsetX, m_metrics.physicalOffsetY);
    QtCanvas canvas(image);
    canvas.attach(&painter);
    m_pages.drawPage(page, canvas);
    canvas.attach(nullptr);
    return image;
}
