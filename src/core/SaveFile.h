#pragma once

#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <optional>

// A file that replaces its target as a whole or not at all. The new content goes to a file of its own beside the
// target (seen through its symbolic links, which stay), which takes the target's mode, owner, group, access control
// list and other extended attributes (SaveTarget) and takes the target's place by a rename only once all of it is
// written, on the disk and closed without an error. Until then the target stays as it was; a file that is never
// committed leaves nothing behind, and the temporary files of saves that were killed before are removed at the next
// save of the same target.
//
// The new file's name is the target's name, cut to at most 100 bytes, a random ending and ".lumora-tmp": a target
// whose name is as long as the file system allows can be replaced as well (QSaveFile's name would be longer than the
// target's), and no file of the user's is ever taken for a leftover of a save.
class SaveFile
{
public:
    explicit SaveFile(const QString& target);
    ~SaveFile();
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    // Creates the new file. False, with the reason in errorString(), when the target must not be replaced (no
    // regular file, a loop of symbolic links, a folder, a write-protected file), the new file cannot be created or
    // cannot be given the target's access control list.
    bool open(QIODevice::OpenMode mode);
    QString errorString() const { return m_error; }

    // The new file, for writing.
    QFile& device() { return m_file; }

    // Writes out what is buffered, waits until the disk holds it and closes the new file, checking each step: the
    // new content is complete, but not yet in the target's place. The failure's description, or nullopt; after a
    // failure the new file is gone. commit() does this itself when it has not been done.
    [[nodiscard]] std::optional<QString> finishWriting();

    // Finishes the writing and renames the new file over the target. The failure's description, or nullopt; after a
    // failure the target is as it was and the new file gone, but for a folder that fails to sync after the rename
    // (a disk error, not a file system that cannot sync folders), where the new content is in place and its name
    // may not be on the disk yet, and for a target that only canWriteInPlace().
    [[nodiscard]] std::optional<QString> commit();

    // After a commit that failed only because the system will not replace the target by a rename (a single file
    // mounted onto its place, which it keeps busy): the complete new content is kept, and writeInPlace() can write
    // it into the target itself.
    bool canWriteInPlace() const { return m_inPlacePossible; }
    // Writes the new content over the target's own bytes and cuts the target to its length. Not in one step: a
    // failure on the way may leave the target part old, part new. The failure's description, or nullopt.
    [[nodiscard]] std::optional<QString> writeInPlace();

    // Removes the new file; the target stays as it was.
    void cancelWriting();

    // Why the target could not be replaced by a rename, for a message that offers (or refuses) writing in place.
    static QString inPlaceReason();

private:
    // The new file: every write goes through the save seam first.
    class Device : public QFile
    {
    protected:
        qint64 writeData(const char* data, qint64 size) override;
    };

    bool refuse(const QString& reason);
    std::optional<QString> fail(const QString& reason);

    QString m_target;
    QString m_finalName; // the target seen through its symbolic links
    Device m_file;
    bool m_created = false;  // the new file exists and is ours to remove
    bool m_finished = false; // the new file is complete, on the disk and closed
    bool m_inPlacePossible = false;
    QString m_error;
};

// Appends bytes to file, which is open for appending, and closes it once they are on the disk, checking the write,
// the sync and the close. On a failure the file is cut back to the size it had, so that a part of the bytes is never
// taken for a whole, and closed. The failure's description, or nullopt.
[[nodiscard]] std::optional<QString> appendAndClose(QFile& file, const QByteArray& bytes);

// Opens fileName for appending (creating it, and nothing else where it is no regular file) and appends bytes as
// appendAndClose() does: for logs that only ever grow. The failure's description, or nullopt.
[[nodiscard]] std::optional<QString> appendToFile(const QString& fileName, const QByteArray& bytes);

// The steps of writing a file at which the system can report a failure.
enum class SaveStep { Write, Flush, Sync, Close, Rename, SyncFolder };

// Stands in for the system at each step of every SaveFile and every append, so that a test can make any step fail on
// any platform, also where no file system fails on demand. Installed for the lifetime of a SaveSeamScope.
class SaveSeam
{
public:
    virtual ~SaveSeam() = default;
    // How many of the bytes a write takes: all of them, fewer (a short write, as from a disk that has just filled
    // up), or -1 when the write fails with error.
    virtual qint64 write(QByteArrayView bytes, int& error)
    {
        Q_UNUSED(error);
        return bytes.size();
    }
    // Before step runs: 0 lets it run, any other value is the system error (an errno value) it fails with instead.
    virtual int failure(SaveStep step)
    {
        Q_UNUSED(step);
        return 0;
    }
};

class SaveSeamScope
{
public:
    explicit SaveSeamScope(SaveSeam& seam);
    ~SaveSeamScope();
    SaveSeamScope(const SaveSeamScope&) = delete;
    SaveSeamScope& operator=(const SaveSeamScope&) = delete;
};

// The system's description of an errno value, as the messages of a failed save show it.
QString systemErrorText(int error);
