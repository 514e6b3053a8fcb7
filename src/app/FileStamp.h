#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// What a file was when the window read or wrote it: its time of last change, its size and a hash of its content.
// Another program's save shows in the content; a file merely touched, or copied back as it was, counts as unchanged.
class FileStamp
{
public:
    // The stamp of the file as it is now, or nullopt when it cannot be read (gone, no permission).
    static std::optional<FileStamp> of(const QString& fileName);

    // Whether the content is the same as that of other.
    bool sameContent(const FileStamp& other) const { return m_size == other.m_size && m_hash == other.m_hash; }
    // Whether the file looks as it did without reading it: the same time of change and size. A file that looks so
    // may still have been replaced within the file system's resolution of time; one that does not may hold the
    // same content.
    bool looksLike(const QString& fileName) const;

private:
    QDateTime m_modified;
    qint64 m_size = 0;
    QByteArray m_hash;
};
