#include "form/ChoiceGroupBox.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QRadioButton>

namespace {

QAccessibleInterface* choiceGroupAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("ChoiceGroupBox") && object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Grouping);
    }
    return nullptr;
}

QString captionOf(const QAbstractButton* button)
{
    return button->accessibleName().isEmpty() ? button->text() : button->accessibleName();
}

} // namespace

ChoiceGroupBox::ChoiceGroupBox(const QString& question, QWidget* parent) : QWidget(parent), m_question(question)
{
    installChoiceGroupAccessible();
    setAccessibleName(question);
}

void ChoiceGroupBox::watch(QAbstractButton* button)
{
    m_watched.append(button);
    button->installEventFilter(this);
    connect(button, &QAbstractButton::toggled, this, &ChoiceGroupBox::updateName);
    updateName();
}

QString ChoiceGroupBox::spokenName() const
{
    QStringList locked;
    for (const QAbstractButton* button : m_watched) {
        if (!button->isEnabled()) {
            locked << QStringLiteral("%1, %2").arg(captionOf(button), button->isChecked()
                                                                          ? QStringLiteral("angekreuzt")
                                                                          : QStringLiteral("nicht angekreuzt"));
        }
    }
    if (locked.isEmpty()) {
        return m_question;
    }
    return QStringLiteral("%1. Nicht wählbar: %2").arg(m_question, locked.join(QStringLiteral("; ")));
}

void ChoiceGroupBox::updateName()
{
    const QString name = spokenName();
    if (accessibleName() != name) {
        setAccessibleName(name);
    }
}

bool ChoiceGroupBox::eventFilter(QObject* watched, QEvent* event)
{
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (button && event->type() == QEvent::EnabledChange) {
        updateName();
    } else if (button && event->type() == QEvent::KeyPress && qobject_cast<QRadioButton*>(button)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
            switch (key->key()) {
            case Qt::Key_Up:
            case Qt::Key_Left:
                choose(button, -1);
                return true;
            case Qt::Key_Down:
            case Qt::Key_Right:
                choose(button, +1);
                return true;
            default:
                break;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ChoiceGroupBox::choose(QAbstractButton* current, int step)
{
    QList<QAbstractButton*> radios;
    for (QAbstractButton* button : std::as_const(m_watched)) {
        if (qobject_cast<QRadioButton*>(button)) {
            radios.append(button);
        }
    }
    // As in Qt's own radio groups, the walk stops at the first and the last choice and passes over those that are
    // closed for input.
    for (qsizetype i = radios.indexOf(current) + step; i >= 0 && i < radios.size(); i += step) {
        QAbstractButton* next = radios[i];
        if (next->isEnabled() && next->isVisibleTo(this)) {
            // A click, so that the field rules run as for the mouse.
            next->click();
            next->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            return;
        }
    }
}

void installChoiceGroupAccessible()
{
    static const bool installed = [] {
        QAccessible::installFactory(&choiceGroupAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}
