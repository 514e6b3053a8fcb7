#include "file/SaveFile.h"

#include "core/DiskSync.h"
#include "core/GermanMessages.h"
#include "file/SaveTarget.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace {

// Leaves room for the ending and for file systems that count a name's length in bytes of UTF-8 as well as for those
// that count UTF-16 code units, which are never more.
constexpr qsizetype MaxPrefixBytes = 100;
constexpr int EndingLength = 6;
// A name taken by another file is tried again with another ending; only a folder that refuses every new file fails
// this many times in a row.
constexpr int CreateAttempts = 100;
// A chain of links longer than this is treated as the loop it almost certainly is.
constexpr int MaxLinkDepth = 128;

QString tr(const char* text)
{
    return QCoreApplication::translate("SaveFile", text);
}

// The file that the save replaces: the target seen through its symbolic links, also when the last of them leads to
// no file yet (the save then creates the file it leads to).
QString resolveLinks(const QString& target)
{
    QFileInfo info(target);
    for (int depth = 0; depth < MaxLinkDepth && info.isSymLink(); ++depth) {
        info.setFile(info.symLinkTarget());
    }
    return info.isSymLink() ? target : info.filePath();
}

QString temporaryName(const QString& finalName)
{
    const QFileInfo info(finalName);
    QString prefix = info.fileName();
    while (prefix.toUtf8().size() > MaxPrefixBytes) {
        prefix.chop(prefix.back().isLowSurrogate() ? 2 : 1);
    }
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString ending(EndingLength, Qt::Uninitialized);
    for (QChar& letter : ending) {
        letter = QLatin1Char(Letters[QRandomGenerator::global()->bounded(int(sizeof(Letters) - 1))]);
    }
    return info.path() + QLatin1Char('/') + prefix + QLatin1Char('.') + ending;
}

#ifdef Q_OS_WIN
// An absolute path in the form that lifts Windows' limit of 260 characters on a path.
std::wstring longPath(const QString& path)
{
    QString native = QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    if (native.startsWith(QLatin1String("\\\\?\\")) || native.startsWith(QLatin1String("\\\\.\\"))) {
        return native.toStdWString();
    }
    if (native.startsWith(QLatin1String("\\\\"))) {
        return (QLatin1String("\\\\?\\UNC\\") + native.mid(2)).toStdWString();
    }
    return (QLatin1String("\\\\?\\") + native).toStdWString();
}
#endif

// Puts newFile in the place of finalName in one step: whoever opens finalName sees either the old or the new file.
std::optional<QString> replaceFile(const QString& newFile, const QString& finalName)
{
#ifdef Q_OS_WIN
    if (!MoveFileExW(longPath(newFile).c_str(), longPath(finalName).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return lastSystemErrorMessage();
    }
#else
    if (::rename(QFile::encodeName(newFile).constData(), QFile::encodeName(finalName).constData()) != 0) {
        return lastSystemErrorMessage();
    }
#endif
    return std::nullopt;
}

// The new name is on the disk only once its folder is (Windows' rename above waits for that itself). A folder that
// the saver may not read cannot be synced, and some file systems sync no folders: there only the data is known to
// be on the disk.
std::optional<QString> syncFolderOf(const QString& fileName)
{
#ifndef Q_OS_WIN
    const int fd =
        ::open(QFile::encodeName(QFileInfo(fileName).path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        const bool failed = ::fsync(fd) != 0 && errno != EINVAL;
        const QString reason = failed ? lastSystemErrorMessage() : QString();
        ::close(fd);
        if (failed) {
            return reason;
        }
    }
#else
    Q_UNUSED(fileName);
#endif
    return std::nullopt;
}

} // namespace

SaveFile::SaveFile(const QString& target) : m_target(target) {}

SaveFile::~SaveFile()
{
    cancelWriting();
}

bool SaveFile::refuse(const QString& reason)
{
    m_error = reason;
    return false;
}

bool SaveFile::open(QIODevice::OpenMode mode)
{
    const SaveTarget target(m_target);
    if (const std::optional<QString> refusal = target.refusal()) {
        return refuse(*refusal);
    }
    const QFileInfo existing(m_target);
    if (existing.isDir()) {
        return refuse(tr("Das Ziel ist ein Ordner."));
    }
    // Write protection is the owner's word that the file stays as it is, even where the folder would let the
    // rename replace it.
    if (existing.exists() && !existing.isWritable()) {
        return refuse(tr("Die Datei ist schreibgeschützt."));
    }
    m_finalName = resolveLinks(m_target);
    for (int attempt = 0; attempt < CreateAttempts; ++attempt) {
        m_file.setFileName(temporaryName(m_finalName));
        // Until the new file has the target's mode, only the saver may read what replaces an existing file.
        const bool opened =
            existing.exists() ? m_file.open(mode | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                              : m_file.open(mode | QIODevice::NewOnly);
        if (opened) {
            m_created = true;
            m_error.clear();
            target.passAttributesTo(m_file);
            return true;
        }
        m_error = deviceErrorMessage(m_file.errorString());
        const QFileInfo taken(m_file.fileName());
        if (!taken.exists() && !taken.isSymLink()) {
            break;
        }
    }
    return false;
}

std::optional<QString> SaveFile::fail(const QString& reason)
{
    cancelWriting();
    m_error = reason;
    return reason;
}

std::optional<QString> SaveFile::commit()
{
    if (!m_created) {
        return fail(m_error.isEmpty() ? tr("Die Datei ist nicht zum Schreiben geöffnet.") : m_error);
    }
    if (const std::optional<QString> failure = flushFile(m_file)) {
        return fail(*failure);
    }
    if (const std::optional<QString> failure = syncToDisk(m_file)) {
        return fail(*failure);
    }
    m_file.close();
    if (const std::optional<QString> failure = replaceFile(m_file.fileName(), m_finalName)) {
        return fail(*failure);
    }
    m_created = false;
    // The new content is in place now; a failure here only says that the disk may not have its name yet.
    if (const std::optional<QString> failure = syncFolderOf(m_finalName)) {
        m_error = *failure;
        return failure;
    }
    return std::nullopt;
}

void SaveFile::cancelWriting()
{
    m_file.close();
    if (m_created) {
        m_file.remove();
        m_created = false;
    }
}
