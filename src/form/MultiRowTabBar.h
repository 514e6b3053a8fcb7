#pragma once

#include <QList>
#include <QRect>
#include <QStringList>
#include <QWidget>

class QPainter;
class QStyleOptionTab;

// A tab bar that wraps its tabs into several rows when they do not fit in one, as multi-line tab controls on Windows
// do. Rows then share out the free width among their tabs, and the row of the current tab is always drawn at the
// bottom, next to the pages. Tabs that fit in one row keep their natural width, as in QTabBar.
class MultiRowTabBar : public QWidget
{
    Q_OBJECT

public:
    explicit MultiRowTabBar(QWidget* parent = nullptr);

    // Appends a tab and returns its index; the first tab added becomes the current one.
    int addTab(const QString& text);
    int count() const;
    QString tabText(int index) const;

    // -1 while there are no tabs. An index out of range is ignored.
    int currentIndex() const;
    void setCurrentIndex(int index);

    // A small mark drawn in the tab's corner, and the text the tab shows as its tooltip; none by default.
    void setTabMarked(int index, bool marked);
    bool isTabMarked(int index) const;
    void setTabToolTip(int index, const QString& text);
    QString tabToolTip(int index) const;

    // The tab's rectangle at the current width, or an empty rectangle for an index out of range.
    QRect tabRect(int index) const;
    int rowCount() const;

    bool hasHeightForWidth() const override;
    int heightForWidth(int w) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void currentChanged(int index);

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QSize tabSizeHint(int index) const;
    int rowHeight() const;
    QList<QList<int>> wrap(int width) const;
    void ensureLayout() const;
    void invalidateLayout();
    void initStyleOption(QStyleOptionTab* option, int index) const;
    int tabAt(const QPoint& pos) const;
    void setHovered(int index);
    void drawMark(QPainter& painter, int index) const;

    QStringList m_texts;
    QList<bool> m_marked;
    QStringList m_toolTips;
    // Laid out on demand: a hidden widget gets no resize event, yet its tabs must be where its width puts them.
    mutable QList<QRect> m_rects;
    mutable QList<int> m_rowOf; // row of each tab, in reading order
    mutable int m_rows = 0;
    mutable int m_laidOutWidth = -1;
    int m_current = -1;
    int m_hovered = -1;
};
