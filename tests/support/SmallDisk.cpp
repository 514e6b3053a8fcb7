#include "SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#ifdef Q_OS_UNIX
#include <sys/statvfs.h>
#include <unistd.h>
#endif

SmallDisk::SmallDisk()
{
#ifndef Q_OS_UNIX
    m_reason = QStringLiteral("a small disk of its own needs a Unix tmpfs");
    return;
#else
    if (geteuid() != 0) {
        m_reason = QStringLiteral("a small disk of its own (a tmpfs) needs root to mount");
        return;
    }
    m_mounted = QProcess::execute(QStringLiteral("mount"),
                                  {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                   QStringLiteral("size=64k"), QStringLiteral("tmpfs"), m_dir.path()}) == 0;
    if (!m_mounted) {
        m_reason = QStringLiteral("a tmpfs cannot be mounted here (a container without the right to mount?)");
    }
#endif
}

SmallDisk::~SmallDisk()
{
    if (m_mounted) {
        QProcess::execute(QStringLiteral("umount"), {m_dir.path()});
    }
}

bool SmallDisk::leaveFree(qint64 freeBytes)
{
#ifndef Q_OS_UNIX
    Q_UNUSED(freeBytes);
    return false;
#else
    struct statvfs disk;
    if (statvfs(QFile::encodeName(m_dir.path()).constData(), &disk) != 0) {
        return false;
    }
    const qint64 fill = qint64(disk.f_bavail) * qint64(disk.f_frsize) - freeBytes;
    QFile filler(m_dir.filePath(QStringLiteral("filler")));
    return fill >= 0 && filler.open(QIODevice::WriteOnly) && filler.write(QByteArray(fill, 'x')) == fill &&
           filler.flush();
#endif
}

QStringList SmallDisk::files() const
{
    return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}
