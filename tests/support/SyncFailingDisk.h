#pragma once

#include <QString>
#include <QTemporaryDir>

// A disk that takes every write into the system's cache and fails only when the data is synced, as thin-provisioned
// disks do: an ext4 file system in an image file on a small tmpfs, mounted through a loop device. Its journal and
// inode tables are written into the image beforehand; once fillUp() has filled the tmpfs, the data of new files
// finds no room in the image when it is written out. Needs root, loop devices and e2fsprogs; where any is missing
// the disk is not usable and reason() says why.
class SyncFailingDisk
{
public:
    SyncFailingDisk();
    ~SyncFailingDisk();
    SyncFailingDisk(const SyncFailingDisk&) = delete;
    SyncFailingDisk& operator=(const SyncFailingDisk&) = delete;

    bool isUsable() const { return m_usable; }
    QString reason() const { return m_reason; }
    QString filePath(const QString& name) const;

    // Writes what the disk holds so far out to the image, then fills the tmpfs under it.
    bool fillUp();
    // Unmounts the file system, makes room in the tmpfs and mounts it again: afterwards the disk shows what reached
    // the image, not what the cache held.
    bool remount();

private:
    bool run(const QString& script);

    QTemporaryDir m_dir;
    QString m_loop;
    bool m_usable = false;
    QString m_reason;
};
