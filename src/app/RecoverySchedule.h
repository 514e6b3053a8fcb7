#pragma once

#include <QtGlobal>

// When the recovery copy is due: at most QuietMs after the last change, and no later than LongestMs after the first
// change that is not in a copy yet, so that a copy is written every LongestMs while typing goes on. Times are
// milliseconds on any steady clock.
class RecoverySchedule
{
public:
    static constexpr qint64 QuietMs = 5000;
    static constexpr qint64 LongestMs = 30000;

    void changed(qint64 now)
    {
        if (!m_pending) {
            m_firstChange = now;
            m_pending = true;
        }
        m_lastChange = now;
    }
    // The copy was written, or there is nothing left to keep.
    void clear() { m_pending = false; }

    bool pending() const { return m_pending; }
    // Only meaningful while pending.
    qint64 dueAt() const { return qMin(m_lastChange + QuietMs, m_firstChange + LongestMs); }

private:
    bool m_pending = false;
    qint64 m_firstChange = 0;
    qint64 m_lastChange = 0;
};
