#include "app/RecoveryStore.h"

#include "core/LumoraError.h"
#include "file/DiskSync.h"
#include "file/InquiryWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUuid>

#include <algorithm>

namespace {

std::shared_ptr<QLockFile> lockFile(const QString& path)
{
    auto lock = std::make_shared<QLockFile>(path);
    // A running program holds its lock for hours: only a lock whose program is gone counts as stale.
    lock->setStaleLockTime(0);
    return lock;
}

bool writeSmallFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    return !commitSaveFile(file);
}

QString readName(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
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

bool RecoveryStore::write(const AnfrageNotebook& notebook, const QString& boundFileName)
{
    if (!lockOwnCopy()) {
        return false;
    }
    const QString namePath = pathOf(m_ownId, ".name");
    if (boundFileName.isEmpty()) {
        if (QFile::exists(namePath) && !QFile::remove(namePath)) {
            return false;
        }
    } else if (!writeSmallFile(namePath, boundFileName.toUtf8())) {
        return false;
    }
    try {
        SaveInquiryFile(notebook, pathOf(m_ownId, ".xml"));
    } catch (const LumoraError&) {
        return false;
    }
    return true;
}

void RecoveryStore::removeFiles(const QString& id)
{
    QFile::remove(pathOf(id, ".xml"));
    QFile::remove(pathOf(id, ".name"));
}

void RecoveryStore::remove()
{
    if (!m_ownId.isEmpty()) {
        removeFiles(m_ownId);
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
        if (!lock->tryLock(0)) {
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

void RecoveryStore::releaseClaims()
{
    m_claims.clear();
}
