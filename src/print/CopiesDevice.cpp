#include "print/CopiesDevice.h"

CopiesDevice::CopiesDevice(PrintDevice& target, int copies, bool collate)
    : m_target(target), m_copies(std::max(copies, 1)), m_collate(collate)
{
}

void CopiesDevice::beginDoc(const QString& title)
{
    m_title = title;
    m_pages = {{}};
    m_begun = true;
}

void CopiesDevice::newPage()
{
    m_pages.append(QList<Drawing>());
}

void CopiesDevice::keep(Drawing drawing)
{
    const FontDef font = m_target.canvas().font();
    const qreal penWidth = m_target.canvas().penWidth();
    m_pages.last().append([font, penWidth, drawing = std::move(drawing)](Canvas& canvas) {
        canvas.setFont(font);
        canvas.setPenWidth(penWidth);
        drawing(canvas);
    });
}

void CopiesDevice::textOut(int x, int y, const QString& text)
{
    keep([=](Canvas& canvas) { canvas.textOut(x, y, text); });
}

void CopiesDevice::textRect(const QRect& clip, int x, int y, const QString& text)
{
    keep([=](Canvas& canvas) { canvas.textRect(clip, x, y, text); });
}

void CopiesDevice::polyline(const QList<QPoint>& points)
{
    keep([=](Canvas& canvas) { canvas.polyline(points); });
}

void CopiesDevice::rectangle(int left, int top, int right, int bottom)
{
    keep([=](Canvas& canvas) { canvas.rectangle(left, top, right, bottom); });
}

void CopiesDevice::ellipse(int left, int top, int right, int bottom)
{
    keep([=](Canvas& canvas) { canvas.ellipse(left, top, right, bottom); });
}

void CopiesDevice::abortDoc()
{
    // The target has not begun a document yet: it is not told of this one at all.
    m_begun = false;
    m_pages.clear();
}

void CopiesDevice::endDoc()
{
    if (!m_begun) {
        return;
    }
    m_begun = false;
    QList<const QList<Drawing>*> order;
    for (int copy = 0; copy < (m_collate ? m_copies : 1); ++copy) {
        for (const QList<Drawing>& page : m_pages) {
            for (int again = 0; again < (m_collate ? 1 : m_copies); ++again) {
                order.append(&page);
            }
        }
    }
    const FontDef font = m_target.canvas().font();
    m_target.beginDoc(m_title);
    try {
        for (qsizetype i = 0; i < order.size(); ++i) {
            if (i > 0) {
                m_target.newPage();
            }
            for (const Drawing& drawing : *order[i]) {
                drawing(m_target.canvas());
            }
        }
    } catch (...) {
        try {
            m_target.endDoc();
        } catch (...) {
        }
        throw;
    }
    m_target.endDoc();
    m_target.canvas().setFont(font);
}
