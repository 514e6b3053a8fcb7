#include "printer/PreviewDialog.h"

#include "printer/PreviewDocument.h"

#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Pages drawn at the zoom in view are kept up to this much memory, in KiB: a few screens' worth.
constexpr int KeptPagesKiB = 64 * 1024;
constexpr qreal ZoomStep = 1.25;
// The narrowest and the widest page shown, in pixels of the screen.
constexpr int LeastPageWidth = 100;
constexpr int GreatestPageWidth = 3000;

} // namespace

PreviewPages::PreviewPages(const PreviewDocument& document, QWidget* parent)
    : QWidget(parent), m_document(document), m_cache(KeptPagesKiB)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setZoom(m_zoom);
}

QSize PreviewPages::pageSize() const
{
    const QSize paper = m_document.paperSize();
    return QSize(std::max(1, qRound(paper.width() * m_zoom)), std::max(1, qRound(paper.height() * m_zoom)));
}

void PreviewPages::setZoom(qreal zoom)
{
    const qreal paper = std::max(m_document.paperSize().width(), 1);
    m_zoom = std::clamp(zoom, LeastPageWidth / paper, GreatestPageWidth / paper);
    m_cache.clear();
    const QSize page = pageSize();
    const int count = std::max(m_document.pageCount(), 1);
    resize(page.width() + 2 * Gap, count * (page.height() + Gap) + Gap);
    update();
}

int PreviewPages::pageTop(int page) const
{
    return Gap + page * (pageSize().height() + Gap);
}

int PreviewPages::pageAt(int y) const
{
    const int index = (y - Gap / 2) / (pageSize().height() + Gap);
    return std::clamp(index, 0, std::max(m_document.pageCount() - 1, 0));
}

const QImage& PreviewPages::page(int index)
{
    if (QImage* kept = m_cache.object(index)) {
        return *kept;
    }
    auto* image = new QImage(m_document.renderPage(index, pageSize()));
    ++m_drawn;
    const int cost = int(std::max<qsizetype>(image->sizeInBytes() / 1024, 1));
    m_cache.insert(index, image, cost);
    return *m_cache.object(index);
}

void PreviewPages::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(QPalette::Dark));
    if (m_document.pageCount() == 0) {
        return;
    }
    const QSize size = pageSize();
    const int first = pageAt(event->rect().top());
    const int last = pageAt(event->rect().bottom());
    for (int index = first; index <= last; ++index) {
        const QRect area(Gap, pageTop(index), size.width(), size.height());
        if (!area.intersects(event->rect())) {
            continue;
        }
        painter.drawImage(area.topLeft(), page(index));
        painter.setPen(palette().color(QPalette::Shadow));
        painter.drawRect(area.adjusted(-1, -1, 0, 0));
    }
}

PreviewDialog::PreviewDialog(const PreviewDocument& document, QWidget* parent)
    : QDialog(parent), m_document(document), m_scroll(new QScrollArea(this)), m_pages(new PreviewPages(document, this)),
      m_pageNumber(new QLabel(this))
{
    setWindowTitle(QStringLiteral("Druckvorschau"));
    auto* toolBar = new QToolBar(this);
    QAction* print = toolBar->addAction(QStringLiteral("&Drucken..."), this, &QDialog::accept);
    print->setObjectName(QStringLiteral("previewPrint"));
    print->setShortcut(QKeySequence::Print);
    toolBar->addSeparator();
    QAction* larger = toolBar->addAction(QStringLiteral("&Vergrößern"), this, [this] { zoomBy(ZoomStep); });
    larger->setShortcut(QKeySequence::ZoomIn);
    QAction* smaller = toolBar->addAction(QStringLiteral("Ver&kleinern"), this, [this] { zoomBy(1 / ZoomStep); });
    smaller->setShortcut(QKeySequence::ZoomOut);
    toolBar->addAction(QStringLiteral("Seiten&breite"), this, &PreviewDialog::fitWidth);
    toolBar->addSeparator();
    toolBar->addWidget(m_pageNumber);
    toolBar->addSeparator();
    toolBar->addAction(QStringLiteral("Schl&ießen"), this, &QDialog::reject);

    m_scroll->setWidget(m_pages);
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->verticalScrollBar()->setSingleStep(40);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &PreviewDialog::showPageNumber);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(m_scroll);
    resize(900, 1000);
    showPageNumber();
}

void PreviewDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    fitWidth();
}

void PreviewDialog::fitWidth()
{
    const int width = m_scroll->viewport()->width() - 2 * PreviewPages::Gap;
    m_pages->setZoom(qreal(std::max(width, 1)) / std::max(m_document.paperSize().width(), 1));
    showPageNumber();
}

void PreviewDialog::zoomBy(qreal factor)
{
    // The page in view stays in view.
    const int page = m_pages->pageAt(m_scroll->verticalScrollBar()->value() + m_scroll->viewport()->height() / 2);
    m_pages->setZoom(m_pages->zoom() * factor);
    m_scroll->verticalScrollBar()->setValue(m_pages->pageTop(page) - PreviewPages::Gap);
    showPageNumber();
}

void PreviewDialog::showPageNumber()
{
    const int page = m_pages->pageAt(m_scroll->verticalScrollBar()->value() + m_scroll->viewport()->height() / 2);
    m_pageNumber->setText(QStringLiteral("Seite %1 von %2").arg(page + 1).arg(m_document.pageCount()));
}
