#pragma once

#include "app/RecoveryWriter.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class QLockFile;

// A recovery copy found in the recovery folder: the inquiry file and the file name it was bound to.
struct RecoveryCopy
{
    QString id;
    QString inquiryPath;
    QString boundFileName; // absolute; empty when the inquiry had no file
    QDateTime savedAt;     // when the copy was written
};

// The recovery folder: each running program keeps at most one copy of its unsaved inquiry there, "<id>.xml" in the
// inquiry file format and "<id>.name" with the absolute name of the bound file, and holds the lock file "<id>.lock"
// for as long as it runs. A copy whose lock nobody holds belongs to a program that ended without removing it (a
// crash, a killed session): it may be claimed by another program, and only one program can claim it. Copies that
// cannot be read are set aside into the subfolder "beschaedigt", where nothing offers or deletes them.
class RecoveryStore
{
public:
    // $XDG_DATA_HOME/<application name>/recovery on Linux.
    static QString defaultFolder();

    explicit RecoveryStore(QString folder = defaultFolder());
    ~RecoveryStore(); // finishes the copy being written, then releases the locks; the copies stay

    // Writes this program's copy of the inquiry on a thread of its own, replacing the last one
    // (RecoveryWriter). Returns false when the folder or the lock cannot be made; a copy that fails later leaves the
    // last complete one.
    bool write(const Inquiry& inquiry, const QString& boundFileName);
    // Removes this program's copy, also one being written just now; it keeps its lock, to write the next copy under
    // the same name.
    void remove();
    // Returns once the copies handed to write() are on disk or dropped.
    void waitForWrites();

    // Locks every copy that no running program owns and returns them, newest first. A claimed copy stays locked
    // until it is adopted, discarded or released.
    QList<RecoveryCopy> claimOrphans();
    // Makes a claimed copy this program's own: the next write replaces it, remove() deletes it.
    void adopt(const RecoveryCopy& copy);
    // Deletes a claimed copy.
    void discard(const RecoveryCopy& copy);
    // Moves a claimed copy that cannot be read, with its name, into the subfolder "beschaedigt" and gives up the
    // claim. Returns where the copy went, or nullopt when it could not be moved and stays where it was.
    std::optional<QString> setAside(const RecoveryCopy& copy);
    // Gives up the claims not adopted or discarded; those copies stay for a later start.
    void releaseClaims();

    QString folder() const { return m_folder; }
    // This program's copy (it may not exist yet).
    QString ownInquiryPath() const;

private:
    QString pathOf(const QString& id, const char* suffix) const;
    bool lockOwnCopy();
    void removeFiles(const QString& id);

    QString m_folder;
    QString m_ownId;
    std::shared_ptr<QLockFile> m_ownLock;
    QHash<QString, std::shared_ptr<QLockFile>> m_claims;
    RecoveryWriter m_writer; // last: it finishes its copy before the locks go
};
