#include "app/LockRecord.h"

#include "app/FileLock.h"
#include "core/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>
#include <QUuid>

namespace {

// A note lists the locks of one window's life; more than this is no note of ours.
constexpr qint64 MaxNoteSize = 1 << 20;

QStringList readNote(const QString& path)
{
    QFile file(path);
    if (file.size() > MaxNoteSize || !file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

QString LockRecord::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/locks");
}

LockRecord::LockRecord(QString folder) : m_folder(std::move(folder)) {}

LockRecord::~LockRecord()
{
    if (m_lock) {
        QFile::remove(m_folder + QLatin1Char('/') + m_id + QStringLiteral(".txt"));
    }
}

void LockRecord::add(const QString& lockFileName)
{
    if (!m_locks.contains(lockFileName)) {
        m_locks.append(lockFileName);
        writeNote();
    }
}

void LockRecord::remove(const QString& lockFileName)
{
    if (m_locks.removeAll(lockFileName) > 0) {
        writeNote();
    }
}

void LockRecord::writeNote()
{
    if (!m_lock) {
        if (!QDir().mkpath(m_folder)) {
            return;
        }
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        auto lock = std::make_unique<QLockFile>(m_folder + QLatin1Char('/') + id + QStringLiteral(".lock"));
        // Held for as long as the program runs, however long that is: only a program that is gone leaves it stale.
        lock->setStaleLockTime(0);
        if (!lock->tryLock(0)) {
            return;
        }
        m_id = id;
        m_lock = std::move(lock);
    }
    SaveFile note(m_folder + QLatin1Char('/') + m_id + QStringLiteral(".txt"));
    const QByteArray content = m_locks.join(QLatin1Char('\n')).toUtf8();
    if (note.open(QIODevice::WriteOnly) && note.device().write(content) == content.size()) {
        // Without the note a crash's locks stay for the user to remove by hand; opening the file still works.
        static_cast<void>(note.commit());
    }
}

void LockRecord::removeOrphans()
{
    const QDir folder(m_folder);
    for (const QString& name : folder.entryList({QStringLiteral("*.txt")}, QDir::Files)) {
        const QString id = name.chopped(4);
        if (id == m_id) {
            continue;
        }
        QLockFile owner(folder.filePath(id + QStringLiteral(".lock")));
        owner.setStaleLockTime(0);
        if (!owner.tryLock(0)) {
            continue; // a running program's note
        }
        for (const QString& lockFileName : readNote(folder.filePath(name))) {
            // Only a lock that still names a program gone from this computer is removed: another may have taken it
            // over since.
            const std::optional<LockOwner> holder = FileLock::readOwner(lockFileName);
            if (holder && holder->pid > 0 &&
                holder->host.compare(FileLock::thisProgram().host, Qt::CaseInsensitive) == 0 &&
                FileLock::isStale(*holder)) {
                QFile::remove(lockFileName);
            }
        }
        QFile::remove(folder.filePath(name));
        owner.unlock(); // removes the lock file
    }
}
