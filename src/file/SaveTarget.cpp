#include "file/SaveTarget.h"

#include "core/GermanMessages.h"

#include <QFile>
#include <QFileDevice>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

SaveTarget::SaveTarget(const QString& fileName)
{
#ifdef Q_OS_UNIX
    struct stat target;
    if (::stat(QFile::encodeName(fileName).constData(), &target) != 0) {
        // A missing file is created; any other failure but a loop is left to the save, which reports it.
        if (errno == ELOOP) {
            m_refusal = systemErrorMessage(ELOOP);
        }
        return;
    }
    if (S_ISCHR(target.st_mode) || S_ISBLK(target.st_mode) || S_ISFIFO(target.st_mode) || S_ISSOCK(target.st_mode)) {
        m_refusal = QStringLiteral("keine gewöhnliche Datei");
        return;
    }
    m_exists = S_ISREG(target.st_mode);
    m_mode = target.st_mode & 07777;
    m_owner = target.st_uid;
    m_group = target.st_gid;
#else
    // Windows keeps no owner or group of ours to carry over, and its paths name no pipes or devices that a save
    // dialog would offer.
    Q_UNUSED(fileName);
#endif
}

void SaveTarget::passAttributesTo(QFileDevice& newFile) const
{
#ifdef Q_OS_UNIX
    if (!m_exists) {
        return;
    }
    const int fd = newFile.handle();
    // Colleagues who share a group folder must keep their access: the group is worth keeping even where the owner
    // cannot be. Failures are no reason to stop the save; the new file then keeps what it was created with.
    if (::fchown(fd, m_owner, m_group) != 0) {
        [[maybe_unused]] const int ignored = ::fchown(fd, uid_t(-1), m_group);
    }
    struct stat created;
    if (::fstat(fd, &created) != 0) {
        return;
    }
    // Set-user-ID, set-group-ID and sticky bits only make sense for the owner and group they were given for.
    const bool sameOwners = created.st_uid == m_owner && created.st_gid == m_group;
    ::fchmod(fd, sameOwners ? m_mode : m_mode & 0777);
#else
    Q_UNUSED(newFile);
#endif
}
