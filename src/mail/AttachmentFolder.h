#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QLockFile;

// A copy of a saved inquiry, made to be attached to one e-mail.
struct AttachmentCopy
{
    QString path;      // absolute; the copy's name is plain (MailText)
    QByteArray sha256; // of the copy's bytes, which are the saved file's bytes
};

// The program's private folder for attachments ("anhang" in the data folder, mode 0700). The mail program gets a
// copy of the saved inquiry from here instead of the user's file: the user's file name and folder may hold
// characters xdg-email would read as its own, and the copy has a name that says what it is. Each running program
// keeps its copies in a subfolder of its own, "<id>", and holds the lock "<id>.lock" for as long as it runs; each
// e-mail gets a numbered subfolder there, so that two e-mails of one day never share a file.
//
// A copy that the mail program has taken stays until the next start of the program: the mail program reads it
// again when the e-mail is sent, which may be long after it was handed over. A copy whose hand-over failed is
// removed at once.
class AttachmentFolder
{
public:
    // The folders tried, in order: the first whose path reaches the mail program unchanged is used.
    static QStringList defaultFolders();

    explicit AttachmentFolder(QStringList candidates = defaultFolders());
    ~AttachmentFolder(); // releases the lock; the copies stay for the mail program
    AttachmentFolder(const AttachmentFolder&) = delete;
    AttachmentFolder& operator=(const AttachmentFolder&) = delete;

    // Copies the saved file savedFile as name into a new folder of its own. The copy, or nullopt with the reason in
    // errorString().
    std::optional<AttachmentCopy> copy(const QString& savedFile, const QString& name);
    QString errorString() const { return m_error; }

    // Removes a copy made by copy() and its folder.
    void remove(const QString& copyPath);

    // Removes the copies of programs that no longer run.
    void removeLeftovers();

    // The folder in use; empty until the first copy or removeLeftovers() has found one.
    QString folder() const { return m_folder; }

private:
    bool chooseFolder();
    bool ownSubfolder();
    std::optional<AttachmentCopy> fail(const QString& reason);

    QStringList m_candidates;
    QString m_folder;
    QString m_own; // this program's subfolder
    std::unique_ptr<QLockFile> m_lock;
    int m_count = 0;
    QString m_error;
};
