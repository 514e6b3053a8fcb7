#include "SyncFailingDisk.h"

#include <QProcess>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

SyncFailingDisk::SyncFailingDisk()
{
#ifndef Q_OS_LINUX
    m_reason = QStringLiteral("a disk that fails at the sync is made with Linux loop devices");
#else
    if (geteuid() != 0) {
        m_reason = QStringLiteral("a disk that fails at the sync needs root to mount");
        return;
    }
    // mkfs leaves the journal and the inode tables as holes of the image; each range is copied onto itself so that
    // it keeps its room once the tmpfs is full.
    QProcess setUp;
    setUp.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral(R"(set -e
cd "$1"; mkdir tmpfs mnt
mount -t tmpfs -o size=16m tmpfs tmpfs
truncate -s 64M tmpfs/disk.img
loop=$(losetup -f --show tmpfs/disk.img)
echo "$loop"
mkfs.ext4 -q -F -b 4096 -E lazy_journal_init=0,lazy_itable_init=0,nodiscard "$loop"
for range in $( (debugfs -R "stat <8>" "$loop"; dumpe2fs "$loop" | sed -n 's/.*Inode table at \([0-9]*-[0-9]*\).*/):\1/p') 2>/dev/null | grep -o '):[0-9]*-[0-9]*' | tr -d '):'); do
    dd if="$loop" of="$loop" bs=4096 skip=${range%%-*} seek=${range%%-*} count=$((${range#*-} - ${range%%-*} + 1)) conv=notrunc,fsync 2>/dev/null
done
mount "$loop" mnt)"),
                                            QStringLiteral("sh"), m_dir.path()});
    setUp.waitForFinished(60000);
    m_loop = QString::fromLocal8Bit(setUp.readAllStandardOutput()).trimmed();
    m_usable = setUp.exitStatus() == QProcess::NormalExit && setUp.exitCode() == 0;
    if (!m_usable) {
        m_reason = QStringLiteral("an ext4 image on a loop device cannot be set up here: ") +
                   QString::fromLocal8Bit(setUp.readAllStandardError()).trimmed();
    }
#endif
}

SyncFailingDisk::~SyncFailingDisk()
{
#ifdef Q_OS_LINUX
    if (geteuid() == 0) {
        run(QStringLiteral("umount mnt; [ -z \"$2\" ] || losetup -d \"$2\"; umount tmpfs"));
    }
#endif
}

QString SyncFailingDisk::filePath(const QString& name) const
{
    return m_dir.filePath(QStringLiteral("mnt/") + name);
}

bool SyncFailingDisk::fillUp()
{
    return m_usable && run(QStringLiteral(
                           "sync -f mnt && { dd if=/dev/zero of=tmpfs/fill bs=1M 2>/dev/null; [ -s tmpfs/fill ]; }"));
}

bool SyncFailingDisk::remount()
{
    return m_usable && run(QStringLiteral("umount mnt && rm tmpfs/fill && mount \"$2\" mnt"));
}

bool SyncFailingDisk::run(const QString& script)
{
    QProcess process;
    process.setWorkingDirectory(m_dir.path());
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("cd \"$1\"; ") + script,
                                              QStringLiteral("sh"), m_dir.path(), m_loop});
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}
