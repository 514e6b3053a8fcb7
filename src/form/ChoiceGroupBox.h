#pragma once

#include <QList>
#include <QWidget>

class QAbstractButton;

// The choices of one question of the background sheet, held together for whoever cannot see that they belong
// together: a screen reader meets a group named by the question, hears on entering it which of its boxes cannot be
// chosen now and whether they are checked (a disabled box cannot take the focus, so its state would never be heard
// otherwise), and in a group of radio buttons the arrow keys choose, as they do in every such group. Draws nothing.
class ChoiceGroupBox : public QWidget
{
    Q_OBJECT

public:
    ChoiceGroupBox(const QString& question, QWidget* parent);

    // A box whose state the group tells while it is disabled. Its radio buttons, in the order given, are the ones
    // the arrow keys walk through.
    void watch(QAbstractButton* button);

    // The question, followed by the boxes that cannot be chosen now with their states.
    QString spokenName() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateName();
    // Chooses the next radio button that is open for input in direction step (+1 or -1) from current.
    void choose(QAbstractButton* current, int step);

    QString m_question;
    QList<QAbstractButton*> m_watched;
};

// Installs the accessibility factory that shows a ChoiceGroupBox as a named group, once for the whole program.
void installChoiceGroupAccessible();
