#include "ScriptedSaveSeam.h"

#include <algorithm>

ScriptedSaveSeam::ScriptedSaveSeam() : m_scope(*this) {}

void ScriptedSaveSeam::takeAtMost(qint64 count)
{
    const std::lock_guard lock(m_mutex);
    m_maxPerWrite = count;
}

void ScriptedSaveSeam::failWritesAt(qint64 offset, int error)
{
    const std::lock_guard lock(m_mutex);
    m_failAt = offset;
    m_writeError = error;
}

void ScriptedSaveSeam::failStep(SaveStep step, int error)
{
    const std::lock_guard lock(m_mutex);
    m_stepErrors.insert(int(step), error);
}

QByteArray ScriptedSaveSeam::received() const
{
    const std::lock_guard lock(m_mutex);
    return m_received;
}

qint64 ScriptedSaveSeam::write(QByteArrayView bytes, int& error)
{
    const std::lock_guard lock(m_mutex);
    qint64 count = m_maxPerWrite >= 0 ? std::min(bytes.size(), m_maxPerWrite) : bytes.size();
    if (m_failAt >= 0) {
        const qint64 room = m_failAt - m_received.size();
        if (room <= 0) {
            error = m_writeError;
            return -1;
        }
        count = std::min(count, room);
    }
    m_received.append(bytes.first(count));
    return count;
}

int ScriptedSaveSeam::failure(SaveStep step)
{
    const std::lock_guard lock(m_mutex);
    return m_stepErrors.value(int(step));
}
