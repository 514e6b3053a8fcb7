#include "print/PdfExport.h"

#include "core/LumoraError.h"
#include "file/InquiryPdf.h"
#include "print/CopiesDevice.h"

PdfFileDevice::PdfFileDevice(const QString& fileName, const PdfOptions& options)
    : m_file(fileName), m_writer(&m_file), m_resolution(options.resolution), m_canvas(m_writer)
{
    m_writer.setResolution(options.resolution);
    m_writer.setPageLayout(options.layout);
    m_writer.setPdfVersion(options.version);
    if (!options.attachedInquiry.isEmpty()) {
        // Qt writes PDF/A-1b, which allows no attachment; the finished document becomes PDF/A-3b with it.
        m_writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
        m_file.finishWith([xml = options.attachedInquiry, modified = options.inquiryModified](const QByteArray& pdf) {
            return InquiryPdf::attachInquiry(pdf, xml, modified);
        });
    }
    m_writer.setCreator(QStringLiteral("Lumora"));
    // The canvas measured in the writer's default resolution until now.
    m_canvas.resetMetrics();
}

PdfFileDevice::~PdfFileDevice()
{
    m_canvas.attach(nullptr);
    if (m_painter.isActive()) {
        m_painter.end();
    }
}

PageMetrics PdfFileDevice::metrics() const
{
    const QPageLayout layout = m_writer.pageLayout();
    const QRect paper = layout.fullRectPixels(m_resolution);
    const QRect page = layout.paintRectPixels(m_resolution);
    PageMetrics m;
    m.pixelsPerInchX = m_writer.logicalDpiX();
    m.pixelsPerInchY = m_writer.logicalDpiY();
    m.physicalWidth = paper.width();
    m.physicalHeight = paper.height();
    m.physicalOffsetX = page.left() - paper.left();
    m.physicalOffsetY = page.top() - paper.top();
    return m;
}

void PdfFileDevice::beginDoc(const QString& title)
{
    m_file.openForWriting();
    m_writer.setTitle(title);
    if (!m_painter.begin(&m_writer)) {
        throw fileNotWritable(m_file.fileName());
    }
    m_canvas.attach(&m_painter);
}

void PdfFileDevice::newPage()
{
    if (!m_writer.newPage()) {
        throw fileNotWritable(m_file.fileName());
    }
}

void PdfFileDevice::endDoc()
{
    m_canvas.attach(nullptr);
    if (m_painter.isActive() && !m_painter.end()) {
        throw fileNotWritable(m_file.fileName());
    }
    m_ended = true;
}

void PdfFileDevice::abortDoc()
{
    // Never committed, the document is thrown away and the target stays as it was.
    m_canvas.attach(nullptr);
    if (m_painter.isActive()) {
        m_painter.end();
    }
}

void PdfFileDevice::commit()
{
    if (m_ended) {
        m_file.commit();
    }
}

int exportPdf(const Inquiry& form, const QString& fileName, SheetRange range, const Clock& clock,
              const PdfOptions& options, const PrintProgress& progress)
{
    PdfFileDevice device(fileName, options);
    int pages = 0;
    if (options.copies > 1) {
        // A PDF file has no copies of its own: they are printed into it, in the order asked for.
        CopiesDevice copies(device, options.copies, options.collate);
        pages = printInquiry(copies, form, range, clock, progress);
    } else {
        pages = printInquiry(device, form, range, clock, progress);
    }
    device.commit();
    return pages;
}
