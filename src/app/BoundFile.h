#pragma once

#include "app/FileLock.h"
#include "app/FileStamp.h"
#include "app/LockRecord.h"

#include <QString>

#include <optional>

class QObject;

// The file a window's inquiry is bound to, as the window last read or wrote it: what it held then (FileStamp), the
// lock beside it that tells other users that it is open (FileLock), and its place among the files this program has
// open (OpenFiles). A file opened read-only takes no lock; one opened although another program holds it takes none
// either, so that the other program's lock stays.
class BoundFile
{
public:
    enum class Mode {
        Editing,
        OpenedAnyway, // another program held it when it was opened
        ReadOnly,     // Save goes to Save as
    };

    explicit BoundFile(const QObject* window);
    ~BoundFile(); // releases the file
    BoundFile(const BoundFile&) = delete;
    BoundFile& operator=(const BoundFile&) = delete;

    // Binds fileName, whose content when it was read is stamp (nullopt for a file that did not exist), replacing the
    // file bound before.
    void bind(const QString& fileName, const std::optional<FileStamp>& stamp, Mode mode);
    // The window wrote its inquiry to fileName: that content is the one to compare with from now on. Saving onto the
    // bound file keeps its mode, but a read-only one, whose other holder is gone once it may be written; another
    // file is bound for editing, and the lock moves with it.
    void saved(const QString& fileName);
    // The window holds no file any more: its lock goes.
    void release();

    QString fileName() const { return m_fileName; }
    bool isReadOnly() const { return !m_fileName.isEmpty() && m_mode == Mode::ReadOnly; }
    // Whether fileName is the bound file, however it is named.
    bool isBound(const QString& fileName) const;

    // Whether another program has written the bound file since the window read or wrote it. A file gone since is no
    // change: saving writes it anew.
    bool changedOnDisk() const;
    // The same, once for each new content: true when a change is there that was not reported yet.
    bool changeToReport();

    // Removes the locks that programs which crashed left behind (LockRecord).
    void removeCrashLocks();

private:
    const QObject* m_window;
    QString m_fileName;
    std::optional<FileStamp> m_stamp;
    std::optional<FileStamp> m_reported;
    Mode m_mode = Mode::Editing;
    LockRecord m_record;
    FileLock m_lock;
};
