#pragma once

#include "print/KeptPages.h"
#include "print/PrintJob.h"
#include "printer/QtPrintDevice.h"

#include <QImage>
#include <QSize>

class Inquiry;
class QPrinter;

// The preview of an inquiry: laid out once, as the printer would print it, and kept as the calls that draw each
// page, so that a page is drawn only when it is shown and what is kept stays small however long the inquiry.
class PreviewDocument
{
public:
    // Lays the range of the inquiry out for the printer, which must outlive the document; nothing reaches the
    // printer. The progress hears of every page; errors go on to the caller as printInquiry throws them
    // (PrintCancelled when the progress cancelled). The document then holds no page.
    PreviewDocument(QPrinter& printer, const Inquiry& form, SheetRange range, const PrintProgress& progress = {},
                    const Clock& clock = systemClock());
    PreviewDocument(const PreviewDocument&) = delete;
    PreviewDocument& operator=(const PreviewDocument&) = delete;

    int pageCount() const { return m_pages.pageCount(); }
    // The paper in the printer's pixels.
    QSize paperSize() const;
    // The page, 0 the first, drawn on white paper of the size given in pixels.
    QImage renderPage(int page, QSize size) const;

private:
    QtPrintDevice m_measuring;
    KeptPages m_pages;
    PageMetrics m_metrics;
};
