#include "app/BoundFile.h"

#include "app/OpenFiles.h"
#include "core/FileIdentity.h"

#include <QFileInfo>

BoundFile::BoundFile(const QObject* window) : m_window(window) {}

BoundFile::~BoundFile()
{
    release();
}

void BoundFile::bind(const QString& fileName, const std::optional<FileStamp>& stamp, Mode mode)
{
    const QString lockBefore = m_lock.lockFileName();
    m_fileName = fileName;
    m_stamp = stamp;
    m_reported.reset();
    m_mode = mode;
    OpenFiles::hold(m_window, fileName, mode == Mode::ReadOnly);
    if (mode == Mode::Editing) {
        // A folder that takes no lock (a read-only share) still opens the file: the lock is a courtesy to others.
        m_lock.acquire(fileName);
    } else {
        m_lock.release();
    }
    if (m_lock.lockFileName() != lockBefore) {
        m_record.remove(lockBefore);
        if (!m_lock.lockFileName().isEmpty()) {
            m_record.add(m_lock.lockFileName());
        }
    }
}

void BoundFile::saved(const QString& fileName)
{
    const bool sameFile = !m_fileName.isEmpty() && (fileName == m_fileName || isBound(fileName));
    bind(fileName, FileStamp::of(fileName),
         sameFile && m_mode == Mode::OpenedAnyway ? Mode::OpenedAnyway : Mode::Editing);
}

void BoundFile::release()
{
    OpenFiles::release(m_window);
    m_record.remove(m_lock.lockFileName());
    m_lock.release();
    m_fileName.clear();
    m_stamp.reset();
    m_reported.reset();
    m_mode = Mode::Editing;
}

bool BoundFile::isBound(const QString& fileName) const
{
    return !m_fileName.isEmpty() && isSameFile(fileName, m_fileName);
}

// Before a save the content is always compared: a copy put back with its old time and size (cp -p, a restore)
// looks unchanged.
bool BoundFile::changedOnDisk() const
{
    if (m_fileName.isEmpty() || !m_stamp) {
        return false;
    }
    const std::optional<FileStamp> now = FileStamp::of(m_fileName);
    return now && !now->sameContent(*m_stamp);
}

// Asked each time the window becomes active: a file that looks as it did is not read.
bool BoundFile::changeToReport()
{
    if (m_fileName.isEmpty() || !m_stamp || m_stamp->looksLike(m_fileName)) {
        return false;
    }
    const std::optional<FileStamp> now = FileStamp::of(m_fileName);
    if (!now || now->sameContent(*m_stamp) || (m_reported && now->sameContent(*m_reported))) {
        return false;
    }
    m_reported = now;
    return true;
}

void BoundFile::removeCrashLocks()
{
    m_record.removeOrphans();
}
