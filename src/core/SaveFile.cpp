#include "core/SaveFile.h"

#include "core/DiskSync.h"
#include "core/GermanMessages.h"
#include "core/SaveTarget.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// Leaves room for the ending and for file systems that count a name's length in bytes of UTF-8 as well as for those
// that count UTF-16 code units, which are never more.
constexpr qsizetype MaxPrefixBytes = 100;
constexpr int RandomLength = 6;
constexpr QLatin1StringView TemporarySuffix(".lumora-tmp");
constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
// A name taken by another file is tried again with another ending; only a folder that refuses every new file fails
// this many times in a row.
constexpr int CreateAttempts = 100;
// A chain of links longer than this is treated as the loop it almost certainly is.
constexpr int MaxLinkDepth = 128;
// Written in place in pieces of this size: a PDF of many pages is never held twice in memory.
constexpr qint64 CopyChunk = 64 * 1024;

std::atomic<SaveSeam*> currentSeam{nullptr};

QString tr(const char* text)
{
    return QCoreApplication::translate("SaveFile", text);
}

// The error the seam puts in place of step, or 0 when the system's step is to run.
int seamFailure(SaveStep step)
{
    SaveSeam* seam = currentSeam.load();
    return seam ? seam->failure(step) : 0;
}

// When this process started (when this code was loaded, where the system does not say): a temporary file older than
// that cannot belong to a save of this process, nor to one that is still running in another.
QDateTime processStart()
{
    static const QDateTime loaded = QDateTime::currentDateTimeUtc();
#ifdef Q_OS_LINUX
    // The 22nd field of /proc/self/stat is the start in clock ticks after the boot, which /proc/stat's btime gives.
    static const QDateTime started = [] {
        QFile stat(QStringLiteral("/proc/self/stat"));
        QFile system(QStringLiteral("/proc/stat"));
        if (!stat.open(QIODevice::ReadOnly) || !system.open(QIODevice::ReadOnly)) {
            return loaded;
        }
        const QByteArray line = stat.readAll();
        // The command's name, in parentheses, may hold blanks: the fields are counted after its end.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        qint64 bootTime = -1;
        for (const QByteArray& entry : system.readAll().split('\n')) {
            if (entry.startsWith("btime ")) {
                bootTime = entry.mid(6).trimmed().toLongLong();
            }
        }
        bool ok = false;
        const qint64 ticks = fields.size() > 19 ? fields.at(19).toLongLong(&ok) : 0;
        const long perSecond = ::sysconf(_SC_CLK_TCK);
        if (!ok || bootTime < 0 || perSecond <= 0) {
            return loaded;
        }
        return QDateTime::fromMSecsSinceEpoch(bootTime * 1000 + ticks * 1000 / perSecond, Qt::UTC);
    }();
    return started;
#elif defined(Q_OS_WIN)
    static const QDateTime started = [] {
        FILETIME creation, exit, kernel, user;
        if (!GetProcessTimes(GetCurrentProcess(), &creation, &exit, &kernel, &user)) {
            return loaded;
        }
        // 100-nanosecond steps since 1601.
        const qint64 steps = (qint64(creation.dwHighDateTime) << 32) | creation.dwLowDateTime;
        return QDateTime::fromMSecsSinceEpoch(steps / 10000 - 11644473600000LL, Qt::UTC);
    }();
    return started;
#else
    return loaded;
#endif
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

QString temporaryPrefix(const QString& finalName)
{
    QString prefix = QFileInfo(finalName).fileName();
    while (prefix.toUtf8().size() > MaxPrefixBytes) {
        prefix.chop(prefix.back().isLowSurrogate() ? 2 : 1);
    }
    return prefix + QLatin1Char('.');
}

QString temporaryName(const QString& finalName)
{
    QString ending(RandomLength, Qt::Uninitialized);
    for (QChar& letter : ending) {
        letter = QLatin1Char(Letters[QRandomGenerator::global()->bounded(int(sizeof(Letters) - 1))]);
    }
    return QFileInfo(finalName).path() + QLatin1Char('/') + temporaryPrefix(finalName) + ending + TemporarySuffix;
}

bool isTemporaryName(const QString& name, const QString& prefix)
{
    if (name.size() != prefix.size() + RandomLength + TemporarySuffix.size() || !name.startsWith(prefix) ||
        !name.endsWith(TemporarySuffix)) {
        return false;
    }
    const QStringView ending = QStringView(name).sliced(prefix.size(), RandomLength);
    return std::all_of(ending.begin(), ending.end(), [](QChar c) {
        return c.unicode() < 0x80 && std::strchr(Letters, char(c.unicode())) != nullptr;
    });
}

// A save that was killed (a program that crashed, a session that logged out, a pdf command ended by a signal) left
// its new file beside the target; the next save there takes it away. Only files of the name this class gives, and
// only those last written before this process began: they belong to no save that is still running.
void removeLeftovers(const QString& finalName)
{
    const QString prefix = temporaryPrefix(finalName);
    QString pattern = prefix;
    for (QChar& c : pattern) {
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('[') || c == QLatin1Char(']')) {
            c = QLatin1Char('?');
        }
    }
    pattern += QStringLiteral("*") + TemporarySuffix;
    const QDateTime started = processStart();
    QDirIterator files(QFileInfo(finalName).path(), {pattern}, QDir::Files | QDir::Hidden | QDir::System);
    while (files.hasNext()) {
        files.next();
        const QFileInfo file = files.fileInfo();
        if (isTemporaryName(file.fileName(), prefix) && !file.isSymLink() && file.isFile() &&
            file.lastModified().toUTC() < started) {
            QFile::remove(file.filePath());
        }
    }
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
// busy is set when the system keeps finalName from being replaced so (a file mounted onto its place).
std::optional<QString> replaceFile(const QString& newFile, const QString& finalName, bool& busy)
{
    busy = false;
    if (const int error = seamFailure(SaveStep::Rename)) {
        busy = error == EBUSY;
        return systemErrorText(error);
    }
#ifdef Q_OS_WIN
    const std::wstring from = longPath(newFile);
    const std::wstring to = longPath(finalName);
    // ReplaceFileW gives the new file the old one's access control list, attributes (read-only, hidden) and
    // alternate data streams, as the rename on Linux is given them by SaveTarget. A target that is not there (any
    // more) has nothing to keep: the new file is moved into its place.
    if (GetFileAttributesW(to.c_str()) != INVALID_FILE_ATTRIBUTES) {
        if (ReplaceFileW(to.c_str(), from.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
            return std::nullopt;
        }
        // Gone meanwhile, or moved out of the way without the new file taking its place: the move finishes it.
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
            return systemErrorMessage(int(error));
        }
    }
    if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return lastSystemErrorMessage();
    }
#else
    if (::rename(QFile::encodeName(newFile).constData(), QFile::encodeName(finalName).constData()) != 0) {
        busy = errno == EBUSY;
        return lastSystemErrorMessage();
    }
#endif
    return std::nullopt;
}

// The new name is on the disk only once its folder is (Windows' rename above waits for that itself). A folder that
// the saver may not read cannot be synced, and some file systems sync no folders (they say EINVAL, EOPNOTSUPP,
// ENOTSUP, EPERM or EACCES): there only the data is known to be on the disk, and the save is done. A disk that
// fails (EIO, ENOSPC) fails the save.
std::optional<QString> syncFolderOf(const QString& fileName)
{
    int error = seamFailure(SaveStep::SyncFolder);
#ifndef Q_OS_WIN
    if (error == 0) {
        const int fd =
            ::open(QFile::encodeName(QFileInfo(fileName).path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            error = ::fsync(fd) != 0 ? errno : 0;
            ::close(fd);
        }
    }
#else
    Q_UNUSED(fileName);
#endif
    switch (error) {
    case 0:
    case EINVAL:
    case EOPNOTSUPP:
#if defined(ENOTSUP) && ENOTSUP != EOPNOTSUPP
    case ENOTSUP:
#endif
    case EPERM:
    case EACCES:
        return std::nullopt;
    default:
        return syncFailedMessage(systemErrorText(error));
    }
}

// Writes all of bytes to file, each piece first through the seam.
std::optional<QString> writeThroughSeam(QFileDevice& file, QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        qsizetype count = bytes.size();
        if (SaveSeam* seam = currentSeam.load()) {
            int error = 0;
            const qint64 taken = seam->write(bytes, error);
            if (taken < 0) {
                return systemErrorText(error);
            }
            count = std::min(count, qsizetype(taken));
        }
        const qint64 written = file.write(bytes.data(), count);
        if (written <= 0) {
            return deviceErrorMessage(file.errorString());
        }
        bytes = bytes.sliced(written);
    }
    return std::nullopt;
}

// Writes out what is buffered, waits for the disk and closes file, each step checked and first through the seam.
std::optional<QString> flushSyncAndClose(QFileDevice& file)
{
    if (const int error = seamFailure(SaveStep::Flush)) {
        return systemErrorText(error);
    }
    if (const std::optional<QString> failure = flushFile(file)) {
        return failure;
    }
    if (const int error = seamFailure(SaveStep::Sync)) {
        return syncFailedMessage(systemErrorText(error));
    }
    if (const std::optional<QString> failure = syncToDisk(file)) {
        return failure;
    }
    // Network file systems (NFS, SMB, FUSE) may say only here that a write or the quota failed.
    if (const int error = seamFailure(SaveStep::Close)) {
        file.close();
        return systemErrorText(error);
    }
    file.close();
    if (file.error() != QFileDevice::NoError) {
        return deviceErrorMessage(file.errorString());
    }
    return std::nullopt;
}

} // namespace

QString systemErrorText(int error)
{
#ifdef Q_OS_WIN
    return QString::fromLocal8Bit(std::strerror(error));
#else
    return systemErrorMessage(error);
#endif
}

SaveSeamScope::SaveSeamScope(SaveSeam& seam)
{
    currentSeam = &seam;
}

SaveSeamScope::~SaveSeamScope()
{
    currentSeam = nullptr;
}

qint64 SaveFile::Device::writeData(const char* data, qint64 size)
{
    if (SaveSeam* seam = currentSeam.load()) {
        int error = 0;
        const qint64 taken = seam->write(QByteArrayView(data, size), error);
        if (taken < 0) {
            setErrorString(systemErrorText(error));
            return -1;
        }
        size = std::min(size, taken);
    }
    return QFile::writeData(data, size);
}

SaveFile::SaveFile(const QString& target) : m_target(target) {}

SaveFile::~SaveFile()
{
    cancelWriting();
}

QString SaveFile::inPlaceReason()
{
    return tr("Die Datei ist für sich allein eingehängt (etwa mit mount --bind) und kann nicht durch eine neue "
              "ersetzt werden; sie lässt sich nur an Ort und Stelle überschreiben.");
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
    removeLeftovers(m_finalName);
    for (int attempt = 0; attempt < CreateAttempts; ++attempt) {
        m_file.setFileName(temporaryName(m_finalName));
        // Until the new file has the target's mode, only the saver may read what replaces an existing file.
        const bool opened =
            existing.exists() ? m_file.open(mode | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                              : m_file.open(mode | QIODevice::NewOnly);
        if (opened) {
            m_created = true;
            m_finished = false;
            m_inPlacePossible = false;
            m_error.clear();
            if (const std::optional<QString> failure = target.passAttributesTo(m_file)) {
                cancelWriting();
                return refuse(*failure);
            }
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

std::optional<QString> SaveFile::finishWriting()
{
    if (m_finished) {
        return std::nullopt;
    }
    if (!m_created) {
        return fail(m_error.isEmpty() ? tr("Die Datei ist nicht zum Schreiben geöffnet.") : m_error);
    }
    if (const std::optional<QString> failure = flushSyncAndClose(m_file)) {
        return fail(*failure);
    }
    m_finished = true;
    return std::nullopt;
}

std::optional<QString> SaveFile::commit()
{
    if (const std::optional<QString> failure = finishWriting()) {
        return failure;
    }
    bool busy = false;
    if (const std::optional<QString> failure = replaceFile(m_file.fileName(), m_finalName, busy)) {
        if (busy) {
            // The new content stays for writeInPlace(); the destructor or cancelWriting() removes it.
            m_inPlacePossible = true;
            m_error = *failure;
            return failure;
        }
        return fail(*failure);
    }
    m_created = false;
    m_finished = false;
    // The new content is in place now; a failure here only says that the disk may not have its name yet.
    if (const std::optional<QString> failure = syncFolderOf(m_finalName)) {
        m_error = *failure;
        return failure;
    }
    return std::nullopt;
}

std::optional<QString> SaveFile::writeInPlace()
{
    if (!m_inPlacePossible) {
        return fail(tr("Die Datei ist nicht zum Überschreiben an Ort und Stelle bereit."));
    }
    m_inPlacePossible = false;
    QFile source(m_file.fileName());
    if (!source.open(QIODevice::ReadOnly)) {
        return fail(deviceErrorMessage(source.errorString()));
    }
    // Read and written, not truncated at the open: the target is cut to the new length only at the end.
    QFile target(m_finalName);
    if (!target.open(QIODevice::ReadWrite)) {
        return fail(deviceErrorMessage(target.errorString()));
    }
    std::optional<QString> failure;
    while (!failure && !source.atEnd()) {
        const QByteArray chunk = source.read(CopyChunk);
        failure = source.error() != QFileDevice::NoError ? std::optional(deviceErrorMessage(source.errorString()))
                                                         : writeThroughSeam(target, chunk);
    }
    if (!failure && !target.resize(source.size())) {
        failure = deviceErrorMessage(target.errorString());
    }
    if (!failure) {
        failure = flushSyncAndClose(target);
    }
    if (failure) {
        return fail(*failure);
    }
    cancelWriting();
    return std::nullopt;
}

void SaveFile::cancelWriting()
{
    m_file.close();
    if (m_created) {
        m_file.remove();
        m_created = false;
    }
    m_finished = false;
    m_inPlacePossible = false;
}

std::optional<QString> appendAndClose(QFile& file, const QByteArray& bytes)
{
    const qint64 before = file.size();
    std::optional<QString> failure = writeThroughSeam(file, bytes);
    if (!failure) {
        failure = flushSyncAndClose(file);
    }
    if (!failure) {
        return std::nullopt;
    }
    file.close();
    // Cut back through a handle of its own, also when the close was what failed. A file that has grown beyond the
    // bytes given took another program's lines meanwhile, which stay.
    QFile again(file.fileName());
    if (again.open(QIODevice::ReadWrite | QIODevice::Unbuffered) && again.size() > before &&
        again.size() <= before + bytes.size()) {
        again.resize(before);
    }
    return failure;
}

std::optional<QString> appendToFile(const QString& fileName, const QByteArray& bytes)
{
    const QFileInfo info(fileName);
    if (info.exists() && !info.isFile()) {
        return tr("Es ist keine gewöhnliche Datei.");
    }
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        return deviceErrorMessage(file.errorString());
    }
    return appendAndClose(file, bytes);
}
