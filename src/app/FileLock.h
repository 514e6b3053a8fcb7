#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// Who holds a file open, as the lock beside it says.
struct LockOwner
{
    QString user;
    QString host;
    QDateTime since;
    qint64 pid = 0; // 0 when the lock does not say (a lock of another program)
};

// The lock beside an open inquiry, in the form office programs use on shared folders, so that a colleague who opens
// the same file on this computer or another is told who has it: ".~lock.NAME#" in the file's folder, holding one line
// ",user,host,dd.MM.yyyy hh:mm,lumora:pid;" (hidden on Windows). A lock is held while its program runs: one whose
// program is gone (on the same computer) or that is older than a day (elsewhere, where no program can be asked) is
// stale and taken over.
class FileLock
{
public:
    FileLock() = default;
    ~FileLock(); // releases the lock
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // The lock's name beside fileName.
    static QString lockFileName(const QString& fileName);
    static LockOwner thisProgram();
    static QByteArray format(const LockOwner& owner);
    // The owner a lock's content names, or nullopt for content of no lock.
    static std::optional<LockOwner> parse(const QByteArray& content);
    // The owner the lock file names, or nullopt when it is no lock (missing, no regular file, too long to be one).
    static std::optional<LockOwner> readOwner(const QString& lockFileName);
    // Whether the owner's lock no longer counts: its program is gone, or the lock is older than a day and its
    // program cannot be asked.
    static bool isStale(const LockOwner& owner, const QDateTime& now = QDateTime::currentDateTime());
    // The owner of the lock beside fileName when another program holds it now; nullopt when there is none, when it
    // is stale, or when it is this program's own.
    static std::optional<LockOwner> heldElsewhere(const QString& fileName);

    // Writes this program's lock beside fileName through a safe save, over a stale one. False, holding nothing, when
    // another program holds the file or the folder takes no lock (a read-only share).
    bool acquire(const QString& fileName);
    // Removes the lock, as long as it is still this program's (another program may have taken a stale one over).
    void release();
    // The lock file held, or an empty string.
    QString lockFileName() const { return m_lockFileName; }

private:
    QString m_lockFileName;
};
