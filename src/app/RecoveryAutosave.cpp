#include "app/RecoveryAutosave.h"

#include "inquiry/Inquiry.h"

#include "app/RecoveryStore.h"

#include <QElapsedTimer>

namespace {

qint64 steadyNow()
{
    static QElapsedTimer clock;
    if (!clock.isValid()) {
        clock.start();
    }
    return clock.elapsed();
}

} // namespace

RecoveryAutosave::RecoveryAutosave(RecoveryStore& store, std::function<Inquiry()> inquiry,
                                   std::function<QString()> boundFileName, QObject* parent)
    : QObject(parent), m_store(store), m_inquiry(std::move(inquiry)), m_boundFileName(std::move(boundFileName)),
      m_clock(steadyNow)
{
    m_timer.setSingleShot(true);
    // A coarse timer may fire 5 % late, past the promised 5 seconds.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (!writeIfDue()) {
            restartTimer();
        }
    });
}

void RecoveryAutosave::setClock(Clock clock)
{
    m_clock = std::move(clock);
}

void RecoveryAutosave::changed()
{
    m_schedule.changed(m_clock());
    restartTimer();
}

void RecoveryAutosave::discard()
{
    m_schedule.clear();
    m_timer.stop();
    m_store.remove();
}

qint64 RecoveryAutosave::msUntilDue() const
{
    return m_schedule.pending() ? qMax<qint64>(0, m_schedule.dueAt() - m_clock()) : -1;
}

void RecoveryAutosave::restartTimer()
{
    const qint64 wait = msUntilDue();
    if (wait < 0) {
        m_timer.stop();
    } else {
        m_timer.start(int(wait));
    }
}

bool RecoveryAutosave::writeIfDue()
{
    if (!m_schedule.pending() || m_clock() < m_schedule.dueAt()) {
        return false;
    }
    m_schedule.clear();
    m_timer.stop();
    return m_store.write(m_inquiry(), m_boundFileName());
}
