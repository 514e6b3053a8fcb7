#pragma once

#include "print/PrintDevice.h"
#include "print/PrintStyle.h"

#include <QList>

// A print device that draws nothing and keeps a record of every drawing and document call, with simple fixed
// metrics: every character is charWidth pixels wide, every non-empty text lineHeight pixels high, whatever the font;
// measured at another resolution, as wide and high on paper. Layout and paging are tested on it.
struct DeviceCall
{
    enum Kind { BeginDoc, NewPage, EndDoc, AbortDoc, TextOut, TextRect, Polyline, Rectangle, Ellipse };

    Kind kind;
    int page = 0;         // pages begun when the call was made
    FontDef font;         // canvas font at the time of the call
    QString text;         // TextOut, TextRect; BeginDoc: the title
    QPoint at;            // TextOut, TextRect: top-left corner of the text
    QRect rect;           // TextRect: the clip; Rectangle, Ellipse: the box
    QList<QPoint> points; // Polyline
    qreal penWidth = 0;   // Polyline, Rectangle, Ellipse: in points
};

class RecordingDevice : public PrintDevice, private Canvas
{
public:
    explicit RecordingDevice(const PageMetrics& metrics, int charWidth = 20, int lineHeight = 40);

    PageMetrics metrics() const override { return m_metrics; }
    Canvas& canvas() override { return *this; }

    void beginDoc(const QString& title) override;
    void newPage() override;
    void endDoc() override;
    void abortDoc() override;

    // newPage throws LumoraError when it would begin this page (0: never), as a printer that fails mid-job.
    void setFailingPage(int page) { m_failingPage = page; }
    // Metrics of a font rather than of pixels: a character is that many points wide and a line that many points
    // high, each text rounded to whole pixels of the resolution it is measured at, as a printer's font engine
    // rounds.
    void setPointMetrics(qreal charWidth, qreal lineHeight)
    {
        m_charPoints = charWidth;
        m_linePoints = lineHeight;
    }
    // Text lines become this high once the document has begun, as a printer whose metrics change mid-job.
    void setLineHeightWhilePrinting(int height) { m_lineHeightWhilePrinting = height; }

    const QList<DeviceCall>& calls() const { return m_calls; }
    // The calls that drew something (text, lines, shapes).
    QList<DeviceCall> drawings() const;
    // The texts drawn, in drawing order.
    QStringList texts() const;
    int pages() const { return m_page; }

private:
    FontDef font() const override { return m_font; }
    void setFont(const FontDef& font) override { m_font = font; }
    int textWidth(const QString& text) override;
    int textHeight(const QString& text) override;
    bool setMeasuringResolution(int pixelsPerInch) override
    {
        m_measuring = pixelsPerInch;
        return true;
    }
    void textOut(int x, int y, const QString& text) override;
    void textRect(const QRect& clip, int x, int y, const QString& text) override;
    qreal penWidth() const override { return m_penWidth; }
    void setPenWidth(qreal points) override { m_penWidth = points; }
    void polyline(const QList<QPoint>& points) override;
    void rectangle(int left, int top, int right, int bottom) override;
    void ellipse(int left, int top, int right, int bottom) override;

    DeviceCall& record(DeviceCall::Kind kind);

    PageMetrics m_metrics;
    int m_charWidth;
    int m_lineHeight;
    FontDef m_font{PrintFontName, FieldFontSize, false};
    qreal m_penWidth = FrameLineWidth;
    QList<DeviceCall> m_calls;
    int m_page = 0;
    int m_failingPage = 0;
    int m_lineHeightWhilePrinting = 0;
    int m_measuring = 0;
    qreal m_charPoints = 0;
    qreal m_linePoints = 0;
};
