#pragma once

#include <QCache>
#include <QDialog>
#include <QImage>

class PreviewDocument;
class QLabel;
class QScrollArea;

// The pages of a preview one below the other, each drawn when it comes into view. A few drawn pages are kept for
// scrolling back and forth; the rest are dropped, so the memory stays bounded however many pages there are.
class PreviewPages : public QWidget
{
    Q_OBJECT

public:
    PreviewPages(const PreviewDocument& document, QWidget* parent);

    // Pixels of the screen per pixel of the printer.
    qreal zoom() const { return m_zoom; }
    void setZoom(qreal zoom);
    // The page, 0 the first, whose area holds the point; and the top of a page.
    int pageAt(int y) const;
    int pageTop(int page) const;
    // Pages drawn since the preview opened, kept or not.
    int pagesDrawn() const { return m_drawn; }

    static constexpr int Gap = 12;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize pageSize() const;
    const QImage& page(int index);

    const PreviewDocument& m_document;
    qreal m_zoom = 0.1;
    QCache<int, QImage> m_cache; // cost in KiB; a page is never larger than the whole cache
    int m_drawn = 0;
};

// The preview dialog: the pages at the width of the window or larger or smaller, the page in view, and "Drucken…".
class PreviewDialog : public QDialog
{
    Q_OBJECT

public:
    // The document must outlive the dialog. exec() returns Accepted when the user asked to print.
    PreviewDialog(const PreviewDocument& document, QWidget* parent);

    PreviewPages* pages() const { return m_pages; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fitWidth();
    void zoomBy(qreal factor);
    void showPageNumber();

    const PreviewDocument& m_document;
    QScrollArea* m_scroll;
    PreviewPages* m_pages;
    QLabel* m_pageNumber;
};
