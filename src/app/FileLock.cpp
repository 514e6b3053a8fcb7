#include "app/FileLock.h"

#include "core/SaveFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace {

const QString timeFormat = QStringLiteral("dd.MM.yyyy hh:mm");
const QString pidPrefix = QStringLiteral("lumora:");
constexpr qint64 StaleAfterSeconds = 24 * 60 * 60;
// A lock is a line; anything longer is no lock.
constexpr qint64 MaxLockSize = 4096;

QString userName()
{
#ifdef Q_OS_WIN
    wchar_t name[256];
    DWORD size = 256;
    if (GetUserNameW(name, &size) && size > 0) {
        return QString::fromWCharArray(name, int(size) - 1);
    }
    return qEnvironmentVariable("USERNAME");
#else
    if (const passwd* entry = ::getpwuid(::geteuid())) {
        return QString::fromLocal8Bit(entry->pw_name);
    }
    return qEnvironmentVariable("USER");
#endif
}

bool sameHost(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool processRuns(qint64 pid)
{
#ifdef Q_OS_WIN
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    if (!process) {
        return GetLastError() == ERROR_ACCESS_DENIED;
    }
    DWORD code = 0;
    const bool runs = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return runs;
#else
    // A process of another user answers with EPERM: it runs all the same.
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
#endif
}

// The office programs' escaping: a backslash before a comma, a semicolon or a backslash in a field.
QString escaped(QString field)
{
    field.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    field.replace(QLatin1Char(','), QStringLiteral("\\,"));
    field.replace(QLatin1Char(';'), QStringLiteral("\\;"));
    return field;
}

QStringList fields(const QString& line)
{
    QStringList fields{QString()};
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == QLatin1Char('\\') && i + 1 < line.size()) {
            fields.last() += line.at(++i);
        } else if (c == QLatin1Char(',')) {
            fields.append(QString());
        } else if (c == QLatin1Char(';')) {
            break;
        } else {
            fields.last() += c;
        }
    }
    return fields;
}

QByteArray readLock(const QString& lockFileName)
{
    QFile file(lockFileName);
    // Only a regular file of a line's size is read: a lock is never a pipe or a device.
    const QFileInfo info(lockFileName);
    if (!info.isFile() || info.size() > MaxLockSize || !file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.read(MaxLockSize);
}

bool isThisProgram(const LockOwner& owner)
{
    const LockOwner self = FileLock::thisProgram();
    return owner.pid == self.pid && sameHost(owner.host, self.host);
}

} // namespace

FileLock::~FileLock()
{
    release();
}

QString FileLock::lockFileName(const QString& fileName)
{
    const QFileInfo info(fileName);
    // A file reached through a symbolic link is locked where it is: that is where another user finds it.
    const QFileInfo file(info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath());
    return file.absolutePath() + QStringLiteral("/.~lock.") + file.fileName() + QLatin1Char('#');
}

LockOwner FileLock::thisProgram()
{
    return {userName(), QSysInfo::machineHostName(), QDateTime::currentDateTime(), QCoreApplication::applicationPid()};
}

QByteArray FileLock::format(const LockOwner& owner)
{
    const QString line = QLatin1Char(',') + escaped(owner.user) + QLatin1Char(',') + escaped(owner.host) +
                         QLatin1Char(',') + owner.since.toString(timeFormat) + QLatin1Char(',') + pidPrefix +
                         QString::number(owner.pid) + QLatin1Char(';');
    return line.toUtf8();
}

std::optional<LockOwner> FileLock::parse(const QByteArray& content)
{
    const QStringList parts = fields(QString::fromUtf8(content).trimmed());
    if (parts.size() < 4 || parts.at(2).isEmpty()) {
        return std::nullopt;
    }
    LockOwner owner;
    owner.user = parts.at(1);
    owner.host = parts.at(2);
    owner.since = QDateTime::fromString(parts.at(3), timeFormat);
    if (parts.size() > 4 && parts.at(4).startsWith(pidPrefix)) {
        owner.pid = parts.at(4).mid(pidPrefix.size()).toLongLong();
    }
    return owner;
}

bool FileLock::isStale(const LockOwner& owner, const QDateTime& now)
{
    if (owner.pid > 0 && sameHost(owner.host, QSysInfo::machineHostName())) {
        return !processRuns(owner.pid);
    }
    // A lock without a readable time says nothing of when it was left: it is not taken for fresh.
    return !owner.since.isValid() || owner.since.secsTo(now) > StaleAfterSeconds;
}

std::optional<LockOwner> FileLock::readOwner(const QString& lockFileName)
{
    std::optional<LockOwner> owner = parse(readLock(lockFileName));
    // A lock of a program that writes its time otherwise was written when the file was.
    if (owner && !owner->since.isValid()) {
        owner->since = QFileInfo(lockFileName).lastModified();
    }
    return owner;
}

std::optional<LockOwner> FileLock::heldElsewhere(const QString& fileName)
{
    const std::optional<LockOwner> owner = readOwner(lockFileName(fileName));
    if (!owner || isThisProgram(*owner) || isStale(*owner)) {
        return std::nullopt;
    }
    return owner;
}

bool FileLock::acquire(const QString& fileName)
{
    const QString name = lockFileName(fileName);
    if (name == m_lockFileName) {
        return true;
    }
    release();
    if (heldElsewhere(fileName)) {
        return false;
    }
    const QByteArray content = format(thisProgram());
#ifdef Q_OS_WIN
    // A stale lock is hidden, and Windows may refuse to put a new file in the place of a hidden one.
    QFile::remove(name);
#endif
    SaveFile file(name);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    if (file.device().write(content) != content.size()) {
        file.cancelWriting();
        return false;
    }
    // A folder that cannot sync counts as synced in SaveFile already: any failure left means no lock was written.
    if (file.commit()) {
        return false;
    }
#ifdef Q_OS_WIN
    const std::wstring native = QDir::toNativeSeparators(name).toStdWString();
    const DWORD attributes = GetFileAttributesW(native.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        SetFileAttributesW(native.c_str(), attributes | FILE_ATTRIBUTE_HIDDEN);
    }
#endif
    // Two programs that took a stale lock at once: the one whose lock is there now holds it.
    const std::optional<LockOwner> written = readOwner(name);
    if (!written || !isThisProgram(*written)) {
        return false;
    }
    m_lockFileName = name;
    return true;
}

void FileLock::release()
{
    if (m_lockFileName.isEmpty()) {
        return;
    }
    const std::optional<LockOwner> owner = readOwner(m_lockFileName);
    if (owner && isThisProgram(*owner)) {
        QFile::remove(m_lockFileName);
    }
    m_lockFileName.clear();
}
