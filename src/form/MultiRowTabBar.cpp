#include "form/MultiRowTabBar.h"

#include "form/MultiRowTabBarAccessible.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionTab>
#include <QStyleOptionTabBarBase>
#include <QStylePainter>
#include <QToolTip>

MultiRowTabBar::MultiRowTabBar(QWidget* parent) : QWidget(parent)
{
    // Screen readers know a tab bar's tabs only from an accessible interface; ours is installed once.
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(&multiRowTabBarAccessible);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    // Like a Windows tab control, a click gives the bar the focus, so that the arrow keys go on from there.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int MultiRowTabBar::addTab(const QString& text)
{
    m_texts.append(text);
    m_marked.append(false);
    m_toolTips.append(QString());
    const int index = m_texts.size() - 1;
    if (m_current < 0) {
        m_current = index;
        emit currentChanged(index);
    }
    invalidateLayout();
    updateGeometry();
    return index;
}

int MultiRowTabBar::count() const
{
    return m_texts.size();
}

QString MultiRowTabBar::tabText(int index) const
{
    return m_texts.value(index);
}

int MultiRowTabBar::currentIndex() const
{
    return m_current;
}

void MultiRowTabBar::setCurrentIndex(int index)
{
    if (index < 0 || index >= count() || index == m_current) {
        return;
    }
    m_current = index;
    invalidateLayout();
    if (QAccessible::isActive()) {
        // As QTabBar does: the newly chosen tab is announced, as focused when the bar has the focus.
        if (hasFocus()) {
            QAccessibleEvent focus(this, QAccessible::Focus);
            focus.setChild(index);
            QAccessible::updateAccessibility(&focus);
        }
        QAccessibleEvent selection(this, QAccessible::Selection);
        selection.setChild(index);
        QAccessible::updateAccessibility(&selection);
    }
    emit currentChanged(index);
}

void MultiRowTabBar::setTabMarked(int index, bool marked)
{
    if (index >= 0 && index < count() && m_marked.at(index) != marked) {
        m_marked[index] = marked;
        update(tabRect(index));
    }
}

bool MultiRowTabBar::isTabMarked(int index) const
{
    return m_marked.value(index);
}

void MultiRowTabBar::setTabToolTip(int index, const QString& text)
{
    if (index >= 0 && index < count()) {
        m_toolTips[index] = text;
    }
}

QString MultiRowTabBar::tabToolTip(int index) const
{
    return m_toolTips.value(index);
}

QRect MultiRowTabBar::tabRect(int index) const
{
    ensureLayout();
    return m_rects.value(index);
}

int MultiRowTabBar::rowCount() const
{
    ensureLayout();
    return m_rows;
}

bool MultiRowTabBar::hasHeightForWidth() const
{
    return true;
}

int MultiRowTabBar::heightForWidth(int w) const
{
    return wrap(w).size() * rowHeight();
}

QSize MultiRowTabBar::sizeHint() const
{
    int width = 0;
    for (int i = 0; i < count(); ++i) {
        width += tabSizeHint(i).width();
    }
    return {width, rowHeight()};
}

QSize MultiRowTabBar::minimumSizeHint() const
{
    // Below the widest tab a caption would have to be cut; more rows cost only height.
    int width = 0;
    for (int i = 0; i < count(); ++i) {
        width = qMax(width, tabSizeHint(i).width());
    }
    return {width, rowHeight()};
}

bool MultiRowTabBar::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int index = tabAt(help->pos());
        if (!tabToolTip(index).isEmpty()) {
            QToolTip::showText(help->globalPos(), tabToolTip(index), this, tabRect(index));
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

void MultiRowTabBar::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        invalidateLayout();
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

void MultiRowTabBar::resizeEvent(QResizeEvent* event)
{
    if (heightForWidth(event->oldSize().width()) != heightForWidth(width())) {
        updateGeometry();
    }
    invalidateLayout();
    QWidget::resizeEvent(event);
}

void MultiRowTabBar::paintEvent(QPaintEvent*)
{
    ensureLayout();
    QStylePainter painter(this);
    QStyleOptionTab overlapOption;
    overlapOption.shape = QTabBar::RoundedNorth;
    const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, &overlapOption, this);

    QStyleOptionTabBarBase base;
    base.initFrom(this);
    base.shape = QTabBar::RoundedNorth;
    base.rect = QRect(0, height() - overlap, width(), overlap);
    for (int i = 0; i < count(); ++i) {
        (i == m_current ? base.selectedTabRect : base.tabBarRect) |= m_rects.at(i);
    }
    base.tabBarRect |= base.selectedTabRect;
    painter.drawPrimitive(QStyle::PE_FrameTabBarBase, base);

    // The current tab last, so that it may overlap its neighbours and the base line.
    for (int i = 0; i < count(); ++i) {
        if (i != m_current) {
            QStyleOptionTab option;
            initStyleOption(&option, i);
            painter.drawControl(QStyle::CE_TabBarTab, option);
        }
    }
    if (m_current >= 0) {
        QStyleOptionTab option;
        initStyleOption(&option, m_current);
        painter.drawControl(QStyle::CE_TabBarTab, option);
    }
    for (int i = 0; i < count(); ++i) {
        if (m_marked.at(i)) {
            drawMark(painter, i);
        }
    }
}

// A triangle in the top right corner, where a caption seldom reaches, so that the caption keeps its place.
void MultiRowTabBar::drawMark(QPainter& painter, int index) const
{
    const QRect tab = m_rects.at(index);
    const int size = qBound(7, fontMetrics().height() * 2 / 3, 12);
    const QPoint corner = tab.topRight() + QPoint(-2, 2);
    const QPolygon triangle({corner, corner - QPoint(size, 0), corner + QPoint(0, size)});
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::Highlight));
    painter.drawPolygon(triangle);
    painter.restore();
}

void MultiRowTabBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const int index = tabAt(event->position().toPoint());
    if (index >= 0) {
        setCurrentIndex(index);
    }
}

void MultiRowTabBar::mouseMoveEvent(QMouseEvent* event)
{
    setHovered(tabAt(event->position().toPoint()));
    QWidget::mouseMoveEvent(event);
}

void MultiRowTabBar::leaveEvent(QEvent* event)
{
    setHovered(-1);
    QWidget::leaveEvent(event);
}

void MultiRowTabBar::keyPressEvent(QKeyEvent* event)
{
    const bool rightToLeft = isRightToLeft();
    switch (event->key()) {
    case Qt::Key_Left:
        setCurrentIndex(m_current + (rightToLeft ? 1 : -1));
        break;
    case Qt::Key_Right:
        setCurrentIndex(m_current + (rightToLeft ? -1 : 1));
        break;
    case Qt::Key_Home:
        setCurrentIndex(0);
        break;
    case Qt::Key_End:
        setCurrentIndex(count() - 1);
        break;
    default:
        event->ignore();
    }
}

QSize MultiRowTabBar::tabSizeHint(int index) const
{
    // The same sums as QTabBar, so that a tab is as wide here as there.
    QStyleOptionTab option;
    option.initFrom(this);
    option.shape = QTabBar::RoundedNorth;
    option.text = m_texts.at(index);
    const int hspace = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, this);
    const int vspace = style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, this);
    const QFontMetrics metrics = fontMetrics();
    const QSize contents(metrics.size(Qt::TextShowMnemonic, option.text).width() + hspace, metrics.height() + vspace);
    return style()->sizeFromContents(QStyle::CT_TabBarTab, &option, contents, this);
}

int MultiRowTabBar::rowHeight() const
{
    int height = 0;
    for (int i = 0; i < count(); ++i) {
        height = qMax(height, tabSizeHint(i).height());
    }
    return height;
}

QList<QList<int>> MultiRowTabBar::wrap(int width) const
{
    QList<QList<int>> rows;
    int x = 0;
    for (int i = 0; i < count(); ++i) {
        const int tabWidth = tabSizeHint(i).width();
        if (rows.isEmpty() || (x > 0 && x + tabWidth > width)) {
            rows.append(QList<int>());
            x = 0;
        }
        rows.last().append(i);
        x += tabWidth;
    }
    return rows;
}

void MultiRowTabBar::invalidateLayout()
{
    m_laidOutWidth = -1;
    update();
}

void MultiRowTabBar::ensureLayout() const
{
    if (m_laidOutWidth == width()) {
        return;
    }
    m_laidOutWidth = width();
    const QList<QList<int>> rows = wrap(width());
    const int height = rowHeight();
    m_rects = QList<QRect>(count());
    m_rowOf = QList<int>(count());
    int place = 0; // top to bottom, the current tab's row left out until last
    const auto layRow = [&](int row) {
        const QList<int>& tabs = rows.at(row);
        QList<int> widths;
        int sum = 0;
        for (int index : tabs) {
            widths.append(tabSizeHint(index).width());
            sum += widths.last();
        }
        // Several rows fill the width; a lone tab wider than the bar is cut to it.
        const int spare = rows.size() > 1 || sum > width() ? width() - sum : 0;
        int x = 0;
        for (int k = 0; k < tabs.size(); ++k) {
            const int w = widths.at(k) + spare * (k + 1) / tabs.size() - spare * k / tabs.size();
            m_rects[tabs.at(k)] = QStyle::visualRect(layoutDirection(), rect(), QRect(x, place * height, w, height));
            m_rowOf[tabs.at(k)] = row;
            x += w;
        }
        ++place;
    };
    int currentRow = -1;
    for (int row = 0; row < rows.size(); ++row) {
        if (rows.at(row).contains(m_current)) {
            currentRow = row;
        }
    }
    for (int row = 0; row < rows.size(); ++row) {
        if (row != currentRow) {
            layRow(row);
        }
    }
    if (currentRow >= 0) {
        layRow(currentRow);
    }
    m_rows = rows.size();
}

void MultiRowTabBar::initStyleOption(QStyleOptionTab* option, int index) const
{
    option->initFrom(this);
    option->state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    option->rect = m_rects.at(index);
    option->shape = QTabBar::RoundedNorth;
    option->tabIndex = index;
    if (index == m_current) {
        option->state |= QStyle::State_Selected;
        if (hasFocus()) {
            option->state |= QStyle::State_HasFocus;
        }
    }
    if (index == m_hovered) {
        option->state |= QStyle::State_MouseOver;
    }

    const bool first = index == 0 || m_rowOf.at(index - 1) != m_rowOf.at(index);
    const bool last = index == count() - 1 || m_rowOf.at(index + 1) != m_rowOf.at(index);
    option->position = first && last ? QStyleOptionTab::OnlyOneTab
                       : first       ? QStyleOptionTab::Beginning
                       : last        ? QStyleOptionTab::End
                                     : QStyleOptionTab::Middle;
    if (!first && index - 1 == m_current) {
        option->selectedPosition = QStyleOptionTab::PreviousIsSelected;
    } else if (!last && index + 1 == m_current) {
        option->selectedPosition = QStyleOptionTab::NextIsSelected;
    } else {
        option->selectedPosition = QStyleOptionTab::NotAdjacent;
    }

    option->text = m_texts.at(index);
    const QRect textRect = style()->subElementRect(QStyle::SE_TabBarTabText, option, this);
    option->text = fontMetrics().elidedText(option->text, Qt::ElideRight, textRect.width(), Qt::TextShowMnemonic);
}

int MultiRowTabBar::tabAt(const QPoint& pos) const
{
    ensureLayout();
    for (int i = 0; i < count(); ++i) {
        if (m_rects.at(i).contains(pos)) {
            return i;
        }
    }
    return -1;
}

void MultiRowTabBar::setHovered(int index)
{
    if (index != m_hovered) {
        const int old = m_hovered;
        m_hovered = index;
        update(tabRect(old));
        update(tabRect(index));
    }
}
