#include "app/WindowPlacement.h"

#include <QEvent>
#include <QMargins>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

QRect fittedFrame(const QRect& frame, const QRect& available)
{
    const QSize size = frame.size().boundedTo(available.size());
    const int x = std::clamp(frame.x(), available.left(), available.left() + available.width() - size.width());
    const int y = std::clamp(frame.y(), available.top(), available.top() + available.height() - size.height());
    return QRect(QPoint(x, y), size);
}

WindowPlacement::WindowPlacement(QWidget* window) : QObject(window), m_window(window)
{
    window->installEventFilter(this);
    fit();
}

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Show && !m_shown) {
        m_shown = true;
        // The desktop adds its frame after the window shows.
        QTimer::singleShot(0, this, &WindowPlacement::fit);
    }
    return QObject::eventFilter(watched, event);
}

void WindowPlacement::fit()
{
    const QScreen* screen = m_window->screen();
    if (!screen || m_window->isMaximized() || m_window->isFullScreen()) {
        return;
    }
    const QRect geometry = m_window->geometry();
    QMargins frame(geometry.left() - m_window->frameGeometry().left(), geometry.top() - m_window->frameGeometry().top(),
                   m_window->frameGeometry().right() - geometry.right(),
                   m_window->frameGeometry().bottom() - geometry.bottom());
    if (frame.isNull()) {
        // Not known before the desktop has framed the window: room for a title bar and thin borders.
        frame = QMargins(4, 32, 4, 4);
    }
    const QRect outer = geometry.marginsAdded(frame);
    const QRect fitted = fittedFrame(outer, screen->availableGeometry());
    if (fitted == outer) {
        return;
    }
    const QRect inner = fitted.marginsRemoved(frame);
    if (m_window->isVisible() || m_window->testAttribute(Qt::WA_Moved)) {
        m_window->setGeometry(inner);
    } else {
        // A window without a place of its own is placed by the desktop; only its size is ours.
        m_window->resize(inner.size());
    }
}
