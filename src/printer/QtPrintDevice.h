#pragma once

#include "print/PrintDevice.h"
#include "print/QtCanvas.h"

#include <QPainter>
#include <QString>

class QPrinter;

// The print device of a QPrinter: a real printer, a PDF file chosen in the print dialog, or the preview.
class QtPrintDevice : public PrintDevice
{
public:
    // The printer must outlive the device; its settings (resolution, paper, margins) are read as they are.
    explicit QtPrintDevice(QPrinter& printer);
    ~QtPrintDevice() override;

    PageMetrics metrics() const override;
    Canvas& canvas() override { return m_canvas; }

    void beginDoc(const QString& title) override;
    void newPage() override;
    void endDoc() override;
    void abortDoc() override;

private:
    QString printerName() const;

    QPrinter& m_printer;
    QPainter m_painter;
    QtCanvas m_canvas;
};

// Sets the printer up to write a PDF file: A4 at 600 dpi, the printable area 100 device pixels in from each edge.
void setUpPdfPrinter(QPrinter& printer, const QString& fileName);
