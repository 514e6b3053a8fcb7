#include "app/RecoveryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QUuid>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

std::shared_ptr<QLockFile> lockFile(const QString& path)
{
    auto lock = std::make_shared<QLockFile>(path);
    // A running program holds its lock for hours: only a lock whose program is gone counts as stale.
    lock->setStaleLockTime(0);
    return lock;
}

bool saysWhoHoldsIt(const QLockFile& lock)
{
    qint64 pid = 0;
    QString host;
    QString application;
    return lock.getLockInfo(&pid, &host, &application);
}

// Takes the lock, also over a lock file that says nothing of its program (left empty or cut short by a crash or a
// full disk), which QLockFile never finds stale: such a file is taken over once no process holds it.
bool takeLock(QLockFile& lock)
{
    if (lock.tryLock(0)) {
        return true;
    }
    if (lock.error() != QLockFile::LockFailedError || saysWhoHoldsIt(lock)) {
        return false;
    }
    // One program at a time takes such a lock over, as QLockFile does with a stale one, and holds the takeover
    // until its own lock file is complete.
    QLockFile takeover(lock.fileName() + QStringLiteral(".rmlock"));
    return takeover.tryLock(0) && !saysWhoHoldsIt(lock) && lock.removeStaleLockFile() && lock.tryLock(0);
}

// A path is a few hundred bytes; on Windows at most 32767 UTF-16 units, which UTF-8 spells in three bytes each.
constexpr qint64 MaxNameBytes = 128 * 1024;

// The bytes of a name file, if it is a regular file of a name's size. Opened without waiting: a pipe put in its place
// would keep the window from ever appearing, and a device such as /dev/zero would never end.
QByteArray readNameBytes(const QString& path)
{
    QFile file;
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return {};
    }
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > MaxNameBytes ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {};
    }
#else
    const QFileInfo info(path);
    file.setFileName(path);
    if (!info.isFile() || info.size() > MaxNameBytes || !file.open(QIODevice::ReadOnly)) {
        return {};
    }
#endif
    const QByteArray bytes = file.read(MaxNameBytes + 1);
    return bytes.size() > MaxNameBytes ? QByteArray() : bytes;
}

// The bound file's name. A copy of an earlier release may hold a name relative to a working folder that is not
// known any more: that copy is restored without a file rather than bound to whatever that name finds now.
QString readName(const QString& path)
{
    const QString name = QString::fromUtf8(readNameBytes(path));
    return QFileInfo(name).isAbsolute() ? name : QString();
}

} // namespace

QString RecoveryStore::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/recovery");
}

RecoveryStore::RecoveryStore(QString folder) : m_folder(std::move(folder)) {}

RecoveryStore::~RecoveryStore() = default;

QString RecoveryStore::pathOf(const QString& id, const char* suffix) const
{
    return m_folder + QLatin1Char('/') + id + QLatin1String(suffix);
}

QString RecoveryStore::ownInquiryPath() const
{
    return m_ownId.isEmpty() ? QString() : pathOf(m_ownId, ".xml");
}

bool RecoveryStore::lockOwnCopy()
{
    if (m_ownLock) {
        return true;
    }
    // The copies hold what the user typed: only the user may read them.
    if (!QDir().mkpath(m_folder)) {
        return false;
    }
    QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    std::shared_ptr<QLockFile> lock = lockFile(pathOf(id, ".lock"));
    if (!lock->tryLock(0)) {
        return false;
    }
    m_ownId = id;
    m_ownLock = std::move(lock);
    return true;
}

bool RecoveryStore::write(const Inquiry& inquiry, const QString& boundFileName)
{
    if (!lockOwnCopy()) {
        return false;
    }
    // A program started in another folder restores the copy: a relative name would find another file there.
    const QString absoluteName = boundFileName.isEmpty() ? QString() : QFileInfo(boundFileName).absoluteFilePath();
    m_writer.write({pathOf(m_ownId, ".xml"), pathOf(m_ownId, ".name"), absoluteName, inquiry});
    return true;
}

void RecoveryStore::waitForWrites()
{
    m_writer.waitForWrites();
}

void RecoveryStore::removeFiles(const QString& id)
{
    QFile::remove(pathOf(id, ".xml"));
    QFile::remove(pathOf(id, ".name"));
}

void RecoveryStore::remove()
{
    if (!m_ownId.isEmpty()) {
        m_writer.remove(pathOf(m_ownId, ".xml"), pathOf(m_ownId, ".name"));
    }
}

QList<RecoveryCopy> RecoveryStore::claimOrphans()
{
    QList<RecoveryCopy> copies;
    const QFileInfoList files = QDir(m_folder).entryInfoList({QStringLiteral("*.xml")}, QDir::Files);
    for (const QFileInfo& file : files) {
        const QString id = file.completeBaseName();
        if (id == m_ownId || m_claims.contains(id)) {
            continue;
        }
        std::shared_ptr<QLockFile> lock = lockFile(pathOf(id, ".lock"));
        if (!takeLock(*lock)) {
            continue; // a running program's own copy, or another program claims it just now
        }
        // The copy may have gone between listing and locking.
        if (!QFile::exists(file.filePath())) {
            continue;
        }
        m_claims.insert(id, lock);
        copies.append({id, file.filePath(), readName(pathOf(id, ".name")), file.lastModified()});
    }
    std::sort(copies.begin(), copies.end(),
              [](const RecoveryCopy& a, const RecoveryCopy& b) { return a.savedAt > b.savedAt; });
    return copies;
}

void RecoveryStore::adopt(const RecoveryCopy& copy)
{
    const auto claim = m_claims.find(copy.id);
    if (claim == m_claims.end()) {
        return;
    }
    remove();
    m_ownId = copy.id;
    m_ownLock = claim.value();
    m_claims.erase(claim);
}

void RecoveryStore::discard(const RecoveryCopy& copy)
{
    if (m_claims.contains(copy.id)) {
        removeFiles(copy.id);
        m_claims.remove(copy.id); // unlocking removes the lock file
    }
}

std::optional<QString> RecoveryStore::setAside(const RecoveryCopy& copy)
{
    const QString aside = m_folder + QStringLiteral("/beschaedigt");
    const QString target = aside + QLatin1Char('/') + copy.id + QStringLiteral(".xml");
    std::optional<QString> moved;
    if (m_claims.contains(copy.id) && QDir().mkpath(aside) && QFile::rename(pathOf(copy.id, ".xml"), target)) {
        QFile::rename(pathOf(copy.id, ".name"), aside + QLatin1Char('/') + copy.id + QStringLiteral(".name"));
        moved = target;
    }
    m_claims.remove(copy.id);
    return moved;
}

void RecoveryStore::releaseClaims()
{
    m_claims.clear();
}
