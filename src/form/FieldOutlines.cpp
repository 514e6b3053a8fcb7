#include "form/FieldOutlines.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

namespace {

constexpr int gap = 1;       // between a field's edge and its outline
constexpr int thickness = 2; // of the outline

} // namespace

FieldOutlines::FieldOutlines(QWidget* notebook) : QWidget(notebook)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(notebook->rect());
    notebook->installEventFilter(this);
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

// A check box or radio button stretches over the row; its outline goes round what it shows.
QRect FieldOutlines::outlineRect(const QList<QWidget*>& group) const
{
    QRect united;
    for (const QWidget* field : group) {
        if (!field->isVisible()) {
            continue;
        }
        QRect rect(field->mapTo(parentWidget(), QPoint(0, 0)), field->size());
        if (qobject_cast<const QAbstractButton*>(field)) {
            rect.setWidth(qMin(rect.width(), field->sizeHint().width()));
        }
        united |= rect;
    }
    return united;
}

void FieldOutlines::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QColor accent = palette().color(QPalette::Active, QPalette::Highlight);
    for (const QList<QWidget*>& group : std::as_const(m_groups)) {
        const QRect inner = outlineRect(group);
        if (inner.isEmpty()) {
            continue;
        }
        const QRect outer = inner.adjusted(-gap - thickness, -gap - thickness, gap + thickness, gap + thickness);
        if (!event->rect().intersects(outer)) {
            continue;
        }
        painter.fillRect(QRect(outer.left(), outer.top(), outer.width(), thickness), accent);
        painter.fillRect(QRect(outer.left(), outer.bottom() - thickness + 1, outer.width(), thickness), accent);
        painter.fillRect(QRect(outer.left(), outer.top(), thickness, outer.height()), accent);
        painter.fillRect(QRect(outer.right() - thickness + 1, outer.top(), thickness, outer.height()), accent);
    }
}
