#pragma once

#include <QString>

#include <optional>

class QByteArray;
class QFileDevice;
class QIODevice;

// A save is done only once its data is on the disk. Thin-provisioned disks and network shares with quotas take
// every write into the system's cache and report that they have no room only when the data is synced; a save that
// does not wait for the sync reports success for a file that never reaches the disk.

// Writes all of bytes to device. A file on a full disk takes a short count without an error; writing the rest then
// brings the error out. The failure's description, or nullopt.
[[nodiscard]] std::optional<QString> writeAll(QIODevice& device, const QByteArray& bytes);

// Writes out what the file's buffer holds and checks that all of it was taken. The failure's description, or nullopt.
[[nodiscard]] std::optional<QString> flushFile(QFileDevice& file);

// Waits until the disk holds the file's data. The failure's description ("Die Daten konnten nicht auf den
// Datenträger geschrieben werden: ..."), or nullopt; also nullopt where the file system cannot sync at all.
[[nodiscard]] std::optional<QString> syncToDisk(QFileDevice& file);

// "Die Daten konnten nicht auf den Datenträger geschrieben werden: " and the system's reason.
QString syncFailedMessage(const QString& reason);
