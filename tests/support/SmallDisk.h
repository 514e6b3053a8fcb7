#pragma once

#include <QString>
#include <QTemporaryDir>

// A disk of 64 KiB of its own (a tmpfs mounted on a temporary folder), for saves onto a full disk. Mounting needs
// root; without it, or where mounting is not allowed, the disk is not usable and reason() says why.
class SmallDisk
{
public:
    SmallDisk();
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool isUsable() const { return m_mounted; }
    QString reason() const { return m_reason; }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

    // Fills the disk with the file "filler" so that only freeBytes stay free. False if it could not.
    bool leaveFree(qint64 freeBytes);

    // The names of the files on the disk, hidden ones too.
    QStringList files() const;

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_reason;
};
