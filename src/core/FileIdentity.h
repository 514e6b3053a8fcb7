#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// What tells one file from every other on the machine, whatever name it is reached by (a relative name, "..", a
// symbolic link, a hard link, another case on Windows): the device and the inode on Unix, the volume's serial number
// and the file index on Windows.
struct FileIdentity
{
    quint64 volume = 0;
    quint64 file = 0;

    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file fileName leads to (through symbolic links), or nullopt when there is none.
std::optional<FileIdentity> fileIdentity(const QString& fileName);

// Whether both names lead to one existing file.
bool isSameFile(const QString& a, const QString& b);
