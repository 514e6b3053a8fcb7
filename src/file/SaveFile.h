#pragma once

#include <QFile>
#include <QString>

#include <optional>

// A file that replaces its target as a whole or not at all. The new content goes to a file of its own beside the
// target (seen through its symbolic links, which stay), which takes the target's mode, owner and group (SaveTarget)
// and takes the target's place by a rename only once all of it is written and on the disk. Until then the target
// stays as it was; a file that is never committed leaves nothing behind.
//
// The new file's name is the target's name, cut to at most 100 bytes, and a random ending: a target whose name is as
// long as the file system allows can be replaced as well (QSaveFile's name would be longer than the target's).
class SaveFile
{
public:
    explicit SaveFile(const QString& target);
    ~SaveFile();
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    // Creates the new file. False, with the reason in errorString(), when the target must not be replaced (no
    // regular file, a loop of symbolic links, a folder, a write-protected file) or the new file cannot be created.
    bool open(QIODevice::OpenMode mode);
    QString errorString() const { return m_error; }

    // The new file, for writing.
    QFile& device() { return m_file; }

    // Writes out what is buffered, waits until the disk holds it and renames the new file over the target. The
    // failure's description, or nullopt; after a failure the target is as it was and the new file gone, but for a
    // folder that fails to sync after the rename, where the new content is in place and its name may not be on
    // the disk yet.
    std::optional<QString> commit();

    // Removes the new file; the target stays as it was.
    void cancelWriting();

private:
    bool refuse(const QString& reason);
    std::optional<QString> fail(const QString& reason);

    QString m_target;
    QString m_finalName; // the target seen through its symbolic links
    QFile m_file;
    bool m_created = false; // the new file exists and is ours to remove
    QString m_error;
};
