#include "form/WrapCheckBox.h"

#include <QEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {
constexpr int textFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
}

WrapCheckBox::WrapCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int WrapCheckBox::indicatorWidth() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this) +
           style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this);
}

QRect WrapCheckBox::textRect(int width) const
{
    const int left = indicatorWidth();
    QRect bounds = fontMetrics().boundingRect(QRect(left, 0, qMax(1, width - left), 100000), textFlags, text());
    return QRect(left, 0, qMax(1, width - left), bounds.height());
}

int WrapCheckBox::heightForWidth(int width) const
{
    if (width != m_cachedWidth) {
        QStyleOptionButton option;
        initStyleOption(&option);
        const int indicator = style()->pixelMetric(QStyle::PM_IndicatorHeight, &option, this);
        m_cachedHeight = qMax(indicator, textRect(width).height()) + 2;
        m_cachedWidth = width;
    }
    return m_cachedHeight;
}

void WrapCheckBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        m_cachedWidth = -1;
    }
    QCheckBox::changeEvent(event);
}

QSize WrapCheckBox::sizeHint() const
{
    const int width = 400;
    return QSize(width, heightForWidth(width));
}

QSize WrapCheckBox::minimumSizeHint() const
{
    return QSize(indicatorWidth() + fontMetrics().averageCharWidth() * 10, heightForWidth(200));
}

void WrapCheckBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);

    QStyleOptionButton indicator = option;
    const int indicatorHeight = style()->pixelMetric(QStyle::PM_IndicatorHeight, &option, this);
    indicator.rect = QRect(0, 1, style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this), indicatorHeight);
    painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, indicator);

    const QRect rect = textRect(width());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(rect, textFlags, text());
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect.adjusted(-1, 0, 1, 0);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

bool WrapCheckBox::hitButton(const QPoint& pos) const
{
    return rect().contains(pos);
}
