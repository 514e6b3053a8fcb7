#pragma once

#include <QString>

#include <optional>

class QFileDevice;

// The file that a save is about to replace, seen through symbolic links: a save writes a new file beside it and
// renames it over the old one, so that a failed save leaves the old one as it was. Only a regular file (or no file
// yet) may be replaced that way; a device, a pipe or a socket would be turned into a regular file.
class SaveTarget
{
public:
    explicit SaveTarget(const QString& fileName);

    // Why the target must not be replaced (it is no regular file, or its symbolic links form a loop), or nullopt.
    std::optional<QString> refusal() const { return m_refusal; }

    // Gives the new file, open beside the target, the target's mode, owner and group, as far as the saver may set
    // them: the owner only for root, the group when the saver belongs to it. On Linux also the target's access
    // control list and its other extended attributes where the file system takes them; where the owner or group
    // could not be kept, the list gives the former owner and group their rights by name, and the saver's group no
    // more than the others had. A target that does not exist yet leaves the new file as it was created.
    // The reason when the target's access control list cannot be given to the new file (which would then be open to
    // more or fewer people than the target), or nullopt.
    [[nodiscard]] std::optional<QString> passAttributesTo(QFileDevice& newFile) const;

private:
    QString m_fileName;
    std::optional<QString> m_refusal;
    bool m_exists = false;
    unsigned m_mode = 0;
    unsigned m_owner = 0;
    unsigned m_group = 0;
};
