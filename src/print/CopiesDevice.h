#pragma once

#include "print/PrintDevice.h"

#include <QList>

#include <functional>

// Prints a job several times onto one target that cannot make copies itself (a PDF file). Text is measured on the
// target as the job goes; what is drawn is kept page by page and given to the target when the job ends: collated,
// the whole document once per copy; otherwise each page as many times as there are copies. With one copy it holds
// a job back from a printer that cannot abort one: a job aborted before its end never reaches the target.
class CopiesDevice : public PrintDevice, private Canvas
{
public:
    CopiesDevice(PrintDevice& target, int copies, bool collate);

    PageMetrics metrics() const override { return m_target.metrics(); }
    Canvas& canvas() override { return *this; }

    void beginDoc(const QString& title) override;
    void newPage() override;
    void endDoc() override;
    void abortDoc() override;

private:
    FontDef font() const override { return m_target.canvas().font(); }
    void setFont(const FontDef& font) override { m_target.canvas().setFont(font); }
    qreal penWidth() const override { return m_target.canvas().penWidth(); }
    void setPenWidth(qreal points) override { m_target.canvas().setPenWidth(points); }
    int textWidth(const QString& text) override { return m_target.canvas().textWidth(text); }
    int textHeight(const QString& text) override { return m_target.canvas().textHeight(text); }
    void textOut(int x, int y, const QString& text) override;
    void textRect(const QRect& clip, int x, int y, const QString& text) override;
    void polyline(const QList<QPoint>& points) override;
    void rectangle(int left, int top, int right, int bottom) override;
    void ellipse(int left, int top, int right, int bottom) override;

    // One drawing of a page, with the font it was made in.
    using Drawing = std::function<void(Canvas&)>;
    void keep(Drawing drawing);

    PrintDevice& m_target;
    int m_copies;
    bool m_collate;
    QString m_title;
    QList<QList<Drawing>> m_pages;
    bool m_begun = false;
};
