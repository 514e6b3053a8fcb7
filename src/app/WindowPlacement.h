#pragma once

#include <QObject>
#include <QRect>

class QWidget;

// frame (a window with its title bar and borders) made to lie within available, a screen's area without its task
// bars: no larger than that area, and moved inside it where it sticks out.
QRect fittedFrame(const QRect& frame, const QRect& available);

// Keeps a main window, title bar and status bar included, within the available area of its screen: at once (with
// the frame the desktop will likely add) and again once it shows with its real frame. A small laptop screen with a
// task bar would otherwise hide the status bar, or the title bar by which the window is moved.
class WindowPlacement : public QObject
{
public:
    explicit WindowPlacement(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fit();

    QWidget* m_window;
    bool m_shown = false;
};
