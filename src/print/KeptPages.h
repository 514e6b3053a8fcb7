#pragma once

#include "print/PrintDevice.h"

#include <QList>

#include <functional>

// A print device that keeps what a job draws, page by page, instead of drawing it. Text is measured on the target
// as the job goes, so the pages are laid out as the target would lay them out; a kept page can then be drawn on any
// canvas of the target's resolution, as often as wanted. The target is not told of the document.
class KeptPages : public PrintDevice, protected Canvas
{
public:
    explicit KeptPages(PrintDevice& target);

    PageMetrics metrics() const override { return m_target.metrics(); }
    Canvas& canvas() override { return *this; }

    void beginDoc(const QString& title) override;
    void newPage() override;
    void endDoc() override {}
    // Nothing of an aborted document is kept.
    void abortDoc() override;

    // The pages of the last document, 0 before one begins; the title it was begun with.
    int pageCount() const { return int(m_pages.size()); }
    const QString& title() const { return m_title; }
    // Draws a kept page, 0 the first, in the fonts and pens it was drawn in; the canvas's font and pen are left as
    // the page's last drawing set them.
    void drawPage(int page, Canvas& canvas) const;

protected:
    PrintDevice& target() { return m_target; }

    FontDef font() const override { return m_target.canvas().font(); }
    void setFont(const FontDef& font) override { m_target.canvas().setFont(font); }
    qreal penWidth() const override { return m_target.canvas().penWidth(); }
    void setPenWidth(qreal points) override { m_target.canvas().setPenWidth(points); }
    int textWidth(const QString& text) override { return m_target.canvas().textWidth(text); }
    int textHeight(const QString& text) override { return m_target.canvas().textHeight(text); }
    bool setMeasuringResolution(int pixelsPerInch) override
    {
        return m_target.canvas().setMeasuringResolution(pixelsPerInch);
    }
    void textOut(int x, int y, const QString& text) override;
    void textRect(const QRect& clip, int x, int y, const QString& text) override;
    void polyline(const QList<QPoint>& points) override;
    void rectangle(int left, int top, int right, int bottom) override;
    void ellipse(int left, int top, int right, int bottom) override;

private:
    // One drawing of a page, with the font and pen it was made in.
    using Drawing = std::function<void(Canvas&)>;
    void keep(Drawing drawing);

    PrintDevice& m_target;
    QString m_title;
    QList<QList<Drawing>> m_pages;
};
