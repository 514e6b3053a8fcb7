// The device's capabilities and drawing calls are the ones every printer driver offers: resolution, physical size and
// offsets, a new page, text, lines and shapes.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

// The printer as the print code sees it: its capabilities, the document and its pages, and a canvas to draw on.
// Every position and size here is in device pixels; the canvas origin is the top-left corner of the printable area.

// A font as the printout names it: family, size and whether it is bold.
struct FontDef
{
    QString name;
    int size = 10; // points
    bool bold = false;

    bool operator==(const FontDef&) const = default;
};

// The printer's device capabilities: resolution, size of the paper and where its printable area begins.
struct PageMetrics
{
    int pixelsPerInchX = 0;
    int pixelsPerInchY = 0;
    int physicalWidth = 0;
    int physicalHeight = 0;
    int physicalOffsetX = 0;
    int physicalOffsetY = 0;
};

class Canvas
{
public:
    virtual ~Canvas() = default;

    virtual FontDef font() const = 0;
    virtual void setFont(const FontDef& font) = 0;

    // Extent of a text in the current font, in pixels of the measuring resolution. An empty text is 0 wide and 0
    // high.
    virtual int textWidth(const QString& text) = 0;
    virtual int textHeight(const QString& text) = 0;
    // The resolution texts are measured at, in pixels per inch; 0, as a canvas starts, is the device's own. A print
    // job measures at one resolution on every device, so that lines and pages break alike on all of them; what is
    // drawn stays in device pixels. False from a canvas that measures at its device's resolution only: the job then
    // scales what it measures.
    virtual bool setMeasuringResolution(int pixelsPerInch)
    {
        Q_UNUSED(pixelsPerInch);
        return false;
    }

    // The text with its top-left corner at (x, y); textRect shows only what lies inside clip.
    virtual void textOut(int x, int y, const QString& text) = 0;
    virtual void textRect(const QRect& clip, int x, int y, const QString& text) = 0;

    // The width lines and shapes are stroked with, in points whatever the resolution; a canvas starts with
    // FrameLineWidth.
    virtual qreal penWidth() const = 0;
    virtual void setPenWidth(qreal points) = 0;

    // Lines and shapes with the current pen and brush. Right and bottom are the edges, as the corners of a box.
    virtual void polyline(const QList<QPoint>& points) = 0;
    virtual void rectangle(int left, int top, int right, int bottom) = 0;
    virtual void ellipse(int left, int top, int right, int bottom) = 0;
};

class PrintDevice
{
public:
    virtual ~PrintDevice() = default;

    virtual PageMetrics metrics() const = 0;
    virtual Canvas& canvas() = 0;

    // The document: begin, further pages, end. Each throws LumoraError when the printer refuses. The title names
    // the job and, in a PDF file, the document.
    virtual void beginDoc(const QString& title) = 0;
    virtual void newPage() = 0;
    virtual void endDoc() = 0;
    // Ends a begun document that was cancelled: as far as the printer allows, nothing of it is printed or kept.
    // Throws nothing.
    virtual void abortDoc() = 0;
};
