#include "core/SaveTarget.h"

#include "core/AccessList.h"
#include "core/GermanMessages.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDevice>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif
#ifdef Q_OS_LINUX
#include <sys/xattr.h>
#endif

namespace {

#ifdef Q_OS_LINUX
constexpr char AccessAttribute[] = "system.posix_acl_access";

// The attribute name's value on the file, or nullopt when it has none or it cannot be read.
std::optional<QByteArray> attribute(const QByteArray& file, const char* name)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        const ssize_t size = ::getxattr(file.constData(), name, nullptr, 0);
        if (size < 0) {
            return std::nullopt;
        }
        QByteArray value(qsizetype(size), Qt::Uninitialized);
        const ssize_t read = ::getxattr(file.constData(), name, value.data(), size_t(value.size()));
        if (read >= 0) {
            value.truncate(qsizetype(read));
            return value;
        }
        if (errno != ERANGE) { // grown meanwhile: asked again
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// The names of the file's extended attributes.
QList<QByteArray> attributeNames(const QByteArray& file)
{
    const ssize_t size = ::listxattr(file.constData(), nullptr, 0);
    if (size <= 0) {
        return {};
    }
    QByteArray names(qsizetype(size), Qt::Uninitialized);
    const ssize_t read = ::listxattr(file.constData(), names.data(), size_t(names.size()));
    if (read <= 0) {
        return {};
    }
    names.truncate(qsizetype(read));
    if (names.endsWith('\0')) {
        names.chop(1);
    }
    return names.split('\0');
}

// Attributes that are not the file's to hand on: the access list, which is carried over on its own; a program's
// privileges; signatures of the old content, which the new content would fail.
bool isCarriedOver(const QByteArray& name)
{
    return name != AccessAttribute && name != "system.posix_acl_default" && name != "security.capability" &&
           name != "security.ima" && name != "security.evm";
}

// The other extended attributes (user notes, a security label) go along as far as the file system and the saver's
// rights allow; an attribute that cannot be set is left behind, as a copy would leave it.
void copyAttributes(const QByteArray& from, int to)
{
    for (const QByteArray& name : attributeNames(from)) {
        if (!isCarriedOver(name)) {
            continue;
        }
        if (const std::optional<QByteArray> value = attribute(from, name.constData())) {
            [[maybe_unused]] const int ignored =
                ::fsetxattr(to, name.constData(), value->constData(), size_t(value->size()), 0);
        }
    }
}
#endif

} // namespace

SaveTarget::SaveTarget(const QString& fileName) : m_fileName(fileName)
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
    // Windows keeps no owner or group of ours to carry over (ReplaceFileW keeps the file's access control list), and
    // its paths name no pipes or devices that a save dialog would offer.
    Q_UNUSED(fileName);
#endif
}

std::optional<QString> SaveTarget::passAttributesTo(QFileDevice& newFile) const
{
#ifdef Q_OS_UNIX
    if (!m_exists) {
        return std::nullopt;
    }
    const int fd = newFile.handle();
    // Colleagues who share a group folder must keep their access: the group is worth keeping even where the owner
    // cannot be. Failures are no reason to stop the save; the new file then keeps what it was created with.
    if (::fchown(fd, m_owner, m_group) != 0) {
        [[maybe_unused]] const int ignored = ::fchown(fd, uid_t(-1), m_group);
    }
    struct stat created;
    if (::fstat(fd, &created) != 0) {
        return std::nullopt;
    }
    // Set-user-ID, set-group-ID and sticky bits only make sense for the owner and group they were given for.
    const bool sameOwners = created.st_uid == m_owner && created.st_gid == m_group;
    ::fchmod(fd, sameOwners ? m_mode : m_mode & 0777);
#ifdef Q_OS_LINUX
    const QByteArray target = QFile::encodeName(m_fileName);
    copyAttributes(target, fd);
    const std::optional<QByteArray> stored = attribute(target, AccessAttribute);
    const std::optional<AccessList> list = stored ? AccessList::fromAttribute(*stored) : AccessList::fromMode(m_mode);
    if (!list) {
        return QCoreApplication::translate("SaveFile", "Die Zugriffsrechte der Datei sind unlesbar.");
    }
    const AccessList kept = list->keptFor(m_owner, created.st_uid, m_group, created.st_gid);
    if (!kept.isExtended()) {
        // The mode says it all: a list that the new file took from its folder's default would say more.
        [[maybe_unused]] const int ignored = ::fremovexattr(fd, AccessAttribute);
        return std::nullopt;
    }
    const QByteArray bytes = kept.toAttribute();
    if (::fsetxattr(fd, AccessAttribute, bytes.constData(), size_t(bytes.size()), 0) != 0) {
        // A file system without access lists cannot keep a former owner's rights by name: the file is as it would
        // be without them. A list the target had must not be lost, though: its mask stands in the mode's group
        // rights, which would open the file to the whole group.
        if (!stored && (errno == EOPNOTSUPP || errno == ENOTSUP)) {
            return std::nullopt;
        }
        return QCoreApplication::translate("SaveFile",
                                           "Die Zugriffsrechte (ACL) der Datei lassen sich nicht übernehmen: %1")
            .arg(lastSystemErrorMessage());
    }
#endif
#else
    Q_UNUSED(newFile);
#endif
    return std::nullopt;
}
