#pragma once

#include "print/PdfFile.h"
#include "print/PrintJob.h"
#include "print/QtCanvas.h"

#include <QPainter>
#include <QPdfWriter>
#include <QString>

class Inquiry;
// A print device that writes a PDF file as a whole or not at all (PdfFile): commit puts the finished document in
// place of the target; a device destroyed without commit leaves the target as it was. The document declares its
// title and "Lumora" as its creator.
class PdfFileDevice : public PrintDevice
{
public:
    PdfFileDevice(const QString& fileName, const PdfOptions& options);
    ~PdfFileDevice() override;

    PageMetrics metrics() const override;
    Canvas& canvas() override { return m_canvas; }

    void beginDoc(const QString& title) override;
    void newPage() override;
    void endDoc() override;
    void abortDoc() override;

    // After endDoc: replaces the target with the document; throws LumoraError when a write failed.
    void commit();

private:
    PdfFile m_file;
    QPdfWriter m_writer;
    int m_resolution;
    QPainter m_painter;
    QtCanvas m_canvas;
    bool m_ended = false;
};

// Prints the range of the inquiry to a PDF file; returns the number of pages. When no sheet of the range holds
// input nothing is written and 0 returned. Throws LumoraError when the file cannot be written, PrintCancelled when
// the progress cancelled the job; the file that was there before is then kept unchanged.
int exportPdf(const Inquiry& form, const QString& fileName, SheetRange range, const Clock& clock = systemClock(),
              const PdfOptions& options = a4PdfOptions(), const PrintProgress& progress = {});
