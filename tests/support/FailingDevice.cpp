#include "FailingDevice.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>

FailingDevice::FailingDevice()
{
    open(QIODevice::WriteOnly);
}

void FailingDevice::failAt(qint64 offset, const QString& reason)
{
    m_failAt = offset;
    setErrorString(reason);
}

qint64 FailingDevice::readData(char*, qint64)
{
    return -1;
}

qint64 FailingDevice::writeData(const char* data, qint64 size)
{
    ++m_writeCalls;
    qint64 count = m_maxPerWrite >= 0 ? std::min(size, m_maxPerWrite) : size;
    if (m_failAt >= 0) {
        const qint64 room = m_failAt - m_received.size();
        if (room <= 0) {
            return -1;
        }
        count = std::min(count, room);
    }
    m_received.append(data, count);
    return count;
}

bool openSaveFileThatCannotCommit(QSaveFile& file)
{
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    const QString target = file.fileName();
    QFile::remove(target);
    if (!QDir().mkdir(target)) {
        return false;
    }
    QFile inside(target + QStringLiteral("/inside"));
    return inside.open(QIODevice::WriteOnly);
}
