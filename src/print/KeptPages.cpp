#include "print/KeptPages.h"

KeptPages::KeptPages(PrintDevice& target) : m_target(target) {}

void KeptPages::beginDoc(const QString& title)
{
    m_title = title;
    m_pages = {{}};
}

void KeptPages::newPage()
{
    m_pages.append(QList<Drawing>());
}

void KeptPages::abortDoc()
{
    m_pages.clear();
}

void KeptPages::keep(Drawing drawing)
{
    const FontDef font = m_target.canvas().font();
    const qreal penWidth = m_target.canvas().penWidth();
    m_pages.last().append([font, penWidth, drawing = std::move(drawing)](Canvas& canvas) {
        canvas.setFont(font);
        canvas.setPenWidth(penWidth);
        drawing(canvas);
    });
}

void KeptPages::drawPage(int page, Canvas& canvas) const
{
    for (const Drawing& drawing : m_pages.at(page)) {
        drawing(canvas);
    }
}

void KeptPages::textOut(int x, int y, const QString& text)
{
    keep([=](Canvas& canvas) { canvas.textOut(x, y, text); });
}

void KeptPages::textRect(const QRect& clip, int x, int y, const QString& text)
{
    keep([=](Canvas& canvas) { canvas.textRect(clip, x, y, text); });
}

void KeptPages::polyline(const QList<QPoint>& points)
{
    keep([=](Canvas& canvas) { canvas.polyline(points); });
}

void KeptPages::rectangle(int left, int top, int right, int bottom)
{
    keep([=](Canvas& canvas) { canvas.rectangle(left, top, right, bottom); });
}

void KeptPages::ellipse(int left, int top, int right, int bottom)
{
    keep([=](Canvas& canvas) { canvas.ellipse(left, top, right, bottom); });
}
