#include "print/CopiesDevice.h"

#include <algorithm>

CopiesDevice::CopiesDevice(PrintDevice& target, int copies, bool collate)
    : KeptPages(target), m_copies(std::max(copies, 1)), m_collate(collate)
{
}

void CopiesDevice::beginDoc(const QString& title)
{
    KeptPages::beginDoc(title);
    m_begun = true;
}

void CopiesDevice::abortDoc()
{
    // The target has not begun a document yet: it is not told of this one at all.
    m_begun = false;
    KeptPages::abortDoc();
}

void CopiesDevice::endDoc()
{
    if (!m_begun) {
        return;
    }
    m_begun = false;
    QList<int> order;
    for (int copy = 0; copy < (m_collate ? m_copies : 1); ++copy) {
        for (int page = 0; page < pageCount(); ++page) {
            for (int again = 0; again < (m_collate ? 1 : m_copies); ++again) {
                order.append(page);
            }
        }
    }
    PrintDevice& paper = target();
    const FontDef font = paper.canvas().font();
    paper.beginDoc(title());
    try {
        for (qsizetype i = 0; i < order.size(); ++i) {
            if (i > 0) {
                paper.newPage();
            }
            drawPage(order[i], paper.canvas());
        }
    } catch (...) {
        try {
            paper.endDoc();
        } catch (...) {
        }
        throw;
    }
    paper.endDoc();
    paper.canvas().setFont(font);
}
