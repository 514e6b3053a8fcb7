#include "mail/AttachmentFolder.h"

#include "core/DiskSync.h"
#include "mail/MailText.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QUuid>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

constexpr QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// A folder of our own, private: created when missing, never a link, owned by this user and closed to everybody
// else. Whoever could read it could read what the hospital sends.
bool makePrivateFolder(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() && !(QDir().mkpath(info.absolutePath()) && QDir().mkdir(path, ownerOnly))) {
        return false;
    }
#ifdef Q_OS_UNIX
    struct stat status;
    if (lstat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        status.st_uid != getuid()) {
        return false;
    }
    return (status.st_mode & 0777) == 0700 || chmod(QFile::encodeName(path).constData(), 0700) == 0;
#else
    return QFileInfo(path).isDir();
#endif
}

// Removes a folder with everything in it; a link in its place is removed as a link, never followed.
void removeTree(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isDir()) {
        QFile::remove(path);
        return;
    }
    QDir(path).removeRecursively();
}

std::unique_ptr<QLockFile> lockFile(const QString& path)
{
    auto lock = std::make_unique<QLockFile>(path);
    // A running program holds its lock for hours: only a lock whose program is gone counts as stale.
    lock->setStaleLockTime(0);
    return lock;
}

} // namespace

QStringList AttachmentFolder::defaultFolders()
{
    // The data folder first, beside the recovery copies. Where its path holds characters that xdg-email would read
    // as its own (a blank or an umlaut in the user's name), the runtime folder, which the system makes private and
    // empties at logout; asked for only where the session has one, as Qt would otherwise make one up in /tmp.
    QStringList folders;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (!data.isEmpty()) {
        folders << data + QStringLiteral("/anhang");
    }
#ifndef Q_OS_WIN
    if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (!runtime.isEmpty()) {
            folders << runtime + QStringLiteral("/lumora-anhang");
        }
    }
#endif
    return folders;
}

AttachmentFolder::AttachmentFolder(QStringList candidates) : m_candidates(std::move(candidates)) {}

AttachmentFolder::~AttachmentFolder() = default;

bool AttachmentFolder::chooseFolder()
{
    if (!m_folder.isEmpty()) {
        return true;
    }
    for (const QString& candidate : m_candidates) {
        if (!QDir::isAbsolutePath(candidate) || !makePrivateFolder(candidate)) {
            continue;
        }
        const QString canonical = QFileInfo(candidate).canonicalFilePath();
#ifndef Q_OS_WIN
        // On Windows the path goes to the mail program as it is; xdg-email passes it through the shell.
        if (!isPlainPath(canonical)) {
            continue;
        }
#endif
        m_folder = canonical;
        return true;
    }
    m_error = QStringLiteral("Es gibt keinen Ordner für den Anhang, dessen Pfad das E-Mail-Programm unverändert "
                             "erreicht (versucht: %1).")
                  .arg(QDir::toNativeSeparators(m_candidates.join(QStringLiteral(", "))));
    return false;
}

bool AttachmentFolder::ownSubfolder()
{
    if (m_lock) {
        return true;
    }
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    auto lock = lockFile(m_folder + QLatin1Char('/') + id + QStringLiteral(".lock"));
    const QString own = m_folder + QLatin1Char('/') + id;
    if (!lock->tryLock(0) || !makePrivateFolder(own)) {
        m_error =
            QStringLiteral("Der Ordner für den Anhang %1 lässt sich nicht anlegen.").arg(QDir::toNativeSeparators(own));
        return false;
    }
    m_lock = std::move(lock);
    m_own = own;
    return true;
}

std::optional<AttachmentCopy> AttachmentFolder::fail(const QString& reason)
{
    m_error = reason;
    return std::nullopt;
}

std::optional<AttachmentCopy> AttachmentFolder::copy(const QString& savedFile, const QString& name)
{
    if (!chooseFolder() || !ownSubfolder()) {
        return std::nullopt;
    }
    QFile source(savedFile);
    if (!source.open(QIODevice::ReadOnly)) {
        return fail(QStringLiteral("Die gespeicherte Anfrage %1 lässt sich nicht lesen: %2")
                        .arg(QDir::toNativeSeparators(savedFile), source.errorString()));
    }
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError) {
        return fail(QStringLiteral("Die gespeicherte Anfrage %1 lässt sich nicht lesen: %2")
                        .arg(QDir::toNativeSeparators(savedFile), source.errorString()));
    }
    const QString folder = m_own + QLatin1Char('/') + QString::number(++m_count);
    removeTree(folder);
    if (!makePrivateFolder(folder)) {
        return fail(QStringLiteral("Der Ordner für den Anhang %1 lässt sich nicht anlegen.")
                        .arg(QDir::toNativeSeparators(folder)));
    }
    const QString path = folder + QLatin1Char('/') + name;
    QFile target(path);
    std::optional<QString> failure;
    if (!target.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        failure = target.errorString();
    } else if (!(failure = writeAll(target, bytes)) && !(failure = flushFile(target))) {
        target.close();
        if (target.error() != QFileDevice::NoError) {
            failure = target.errorString();
        }
    }
    if (failure) {
        removeTree(folder);
        return fail(QStringLiteral("Die Kopie für den Anhang %1 lässt sich nicht schreiben: %2")
                        .arg(QDir::toNativeSeparators(path), *failure));
    }
    return AttachmentCopy{path, QCryptographicHash::hash(bytes, QCryptographicHash::Sha256)};
}

void AttachmentFolder::remove(const QString& copyPath)
{
    const QString folder = QFileInfo(copyPath).absolutePath();
    // Only what copy() made: a numbered folder in this program's own.
    if (!m_own.isEmpty() && QFileInfo(folder).absolutePath() == m_own) {
        removeTree(folder);
    }
}

void AttachmentFolder::removeLeftovers()
{
    for (const QString& candidate : m_candidates) {
        const QDir dir(candidate);
        if (candidate.isEmpty() || !dir.exists()) {
            continue;
        }
        const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QFileInfo& entry : entries) {
            QString id = entry.fileName();
            if (id.endsWith(QStringLiteral(".lock"))) {
                id.chop(5);
            } else if (id.endsWith(QStringLiteral(".lock.rmlock"))) {
                continue;
            }
            const QString own = dir.absoluteFilePath(id);
            if (!m_own.isEmpty() && dir.canonicalPath() + QLatin1Char('/') + id == m_own) {
                continue;
            }
            auto lock = lockFile(own + QStringLiteral(".lock"));
            if (!lock->tryLock(0)) {
                continue; // a running program's copies, or another program clears them just now
            }
            removeTree(own);
            lock->unlock();
        }
    }
}
