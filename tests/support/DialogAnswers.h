#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>

// Answers the modal dialogs that open from now on, each with the next handler; one without a handler is rejected.
// A handler that leaves its dialog open (a failed check) has it rejected as well, so that no test hangs.
class DialogAnswers
{
public:
    explicit DialogAnswers(QList<std::function<void(QDialog*)>> handlers);

    QStringList titles; // of the dialogs answered, in turn

private:
    void answer();

    QList<std::function<void(QDialog*)>> m_handlers;
    QTimer m_timer;
    QPointer<QDialog> m_last;
};

// A key pressed where the dialog has its focus, as a user's key press arrives.
void press(QDialog* dialog, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
