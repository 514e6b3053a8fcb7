#include "form/FieldOutlines.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

namespace {

constexpr int gap = 1;       // between a field's edge and its outline
constexpr int thickness = 2; // of the outline

// Dark orange: apart from the blue of the focus frame and the selection, and readable on the window's grey.
const QColor outlineColor(0xc4, 0x3e, 0x00);

} // namespace

FieldOutlines::FieldOutlines(QWidget* notebook) : QWidget(notebook)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(notebook->rect());
    notebook->installEventFilter(this);
    // Where the sheet scrolls, the outlines move with its fields and end at the edges of the part shown.
    m_scroll = notebook->findChild<QScrollArea*>();
    if (m_scroll) {
        for (QScrollBar* bar : {m_scroll->horizontalScrollBar(), m_scroll->verticalScrollBar()}) {
            connect(bar, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
        }
    }
    raise();
}

void FieldOutlines::setGroups(const QList<QList<QWidget*>>& groups)
{
    if (groups == m_groups) {
        return;
    }
    for (const QList<QWidget*>& group : std::as_const(m_groups)) {
        for (QWidget* field : group) {
            field->removeEventFilter(this);
        }
    }
    m_groups = groups;
    for (const QList<QWidget*>& group : std::as_const(m_groups)) {
        for (QWidget* field : group) {
            field->installEventFilter(this);
        }
    }
    update();
}

bool FieldOutlines::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Resize:
        if (watched == parent()) {
            setGeometry(parentWidget()->rect());
            raise();
        }
        update();
        break;
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::Hide:
        update();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// A check box or radio button stretches over the row; its outline goes round its indicator and its caption.
QRect FieldOutlines::fieldRect(const QWidget* field) const
{
    QRect rect(field->mapTo(parentWidget(), QPoint(0, 0)), field->size());
    if (const auto* button = qobject_cast<const QAbstractButton*>(field)) {
        const bool radio = qobject_cast<const QRadioButton*>(button) != nullptr;
        const QStyle* style = button->style();
        const int indicator =
            style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, nullptr,
                               button) +
            style->pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing, nullptr,
                               button);
        const int caption = button->fontMetrics().horizontalAdvance(button->text());
        rect.setWidth(qMin(rect.width(), indicator + caption + 4));
    }
    return rect;
}

// The fields of a group that lie close together share one outline that follows their edges.
QPainterPath FieldOutlines::outlinePath(const QList<QWidget*>& group) const
{
    QPainterPath path;
    for (const QWidget* field : group) {
        if (field->isVisible()) {
            QPainterPath box;
            box.addRect(fieldRect(field).adjusted(-gap - 1, -gap - 1, gap + 1, gap + 1));
            path = path.united(box);
        }
    }
    return path.simplified();
}

void FieldOutlines::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    QPen pen(outlineColor, thickness, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setDashPattern({3, 2});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    if (m_scroll) {
        const QWidget* viewport = m_scroll->viewport();
        painter.setClipRect(QRect(viewport->mapTo(parentWidget(), QPoint(0, 0)), viewport->size()));
    }
    for (const QList<QWidget*>& group : std::as_const(m_groups)) {
        const QPainterPath path = outlinePath(group);
        if (!path.isEmpty() && event->rect().intersects(path.boundingRect().toAlignedRect().adjusted(-2, -2, 2, 2))) {
            painter.drawPath(path);
        }
    }
}
