#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QLockFile;

// The locks beside open inquiries that this program holds, noted in the program's data folder: a program that
// crashed cannot remove its locks, and the next one started removes them, as it offers the recovery copies a crash
// left. Each program notes its locks in "<id>.txt", one name a line, and holds "<id>.lock" while it runs.
class LockRecord
{
public:
    // $XDG_DATA_HOME/<application name>/locks on Linux.
    static QString defaultFolder();

    explicit LockRecord(QString folder = defaultFolder());
    ~LockRecord(); // the note goes; the locks are released by their holders

    // Notes a lock just taken, or drops it from the note once released. A note that cannot be written leaves the lock
    // to be taken over as stale later.
    void add(const QString& lockFileName);
    void remove(const QString& lockFileName);

    // Removes the locks noted by programs that no longer run, as long as they still name those programs, and their
    // notes.
    void removeOrphans();

private:
    void writeNote();

    QString m_folder;
    QString m_id;
    std::unique_ptr<QLockFile> m_lock;
    QStringList m_locks;
};
