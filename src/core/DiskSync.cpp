#include "core/DiskSync.h"

#include "core/GermanMessages.h"

#include <QCoreApplication>
#include <QFileDevice>

#ifdef Q_OS_WIN
#include <io.h>
#include <qt_windows.h>
#else
#include <unistd.h>

#include <cerrno>
#endif

std::optional<QString> writeAll(QIODevice& device, const QByteArray& bytes)
{
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 count = device.write(bytes.constData() + written, bytes.size() - written);
        if (count <= 0) {
            // A file reports what the system says; any other device speaks for itself.
            return qobject_cast<QFileDevice*>(&device) ? deviceErrorMessage(device.errorString())
                                                       : device.errorString();
        }
        written += count;
    }
    return std::nullopt;
}

std::optional<QString> flushFile(QFileDevice& file)
{
    if (file.error() == QFileDevice::NoError && file.flush()) {
        return std::nullopt;
    }
    // When the disk fills up while the buffer is written out, the system takes a short count and gives no reason;
    // a second try at the rest brings the reason out (a full disk), and the file is incomplete either way.
    file.flush();
    return deviceErrorMessage(file.errorString());
}

std::optional<QString> syncToDisk(QFileDevice& file)
{
    // A file system that cannot sync at all promises nothing more than the system's cache; refusing every save
    // there would leave the user no way to keep the inquiry.
#ifdef Q_OS_WIN
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()));
    const bool synced =
        handle != INVALID_HANDLE_VALUE && (FlushFileBuffers(handle) || GetLastError() == ERROR_INVALID_FUNCTION);
#else
    const bool synced = ::fdatasync(file.handle()) == 0 || errno == EINVAL || errno == EOPNOTSUPP;
#endif
    if (synced) {
        return std::nullopt;
    }
    // errno here, Windows' last error there; taken before anything else can change it.
    return syncFailedMessage(lastSystemErrorMessage());
}

QString syncFailedMessage(const QString& reason)
{
    return QCoreApplication::translate("DiskSync", "Die Daten konnten nicht auf den Datenträger geschrieben werden: %1")
        .arg(reason);
}
