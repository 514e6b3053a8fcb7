#include "DialogAnswers.h"

#include <QApplication>
#include <QTest>

DialogAnswers::DialogAnswers(QList<std::function<void(QDialog*)>> handlers) : m_handlers(std::move(handlers))
{
    QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
    m_timer.start(10);
}

void DialogAnswers::answer()
{
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || dialog == m_last) {
        return;
    }
    m_last = dialog;
    titles << dialog->windowTitle();
    if (!m_handlers.isEmpty()) {
        m_handlers.takeFirst()(dialog);
    }
    if (dialog->isVisible()) {
        dialog->reject();
    }
}

void press(QDialog* dialog, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget* target = dialog->focusWidget() ? dialog->focusWidget() : dialog;
    QTest::keyClick(target, key, modifiers);
}
