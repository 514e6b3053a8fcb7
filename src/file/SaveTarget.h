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
    // them: the owner only for root, the group when the saver belongs to it. A target that does not exist yet leaves
    // the new file as it was created.
    void passAttributesTo(QFileDevice& newFile) const;

private:
    std::optional<QString> m_refusal;
    bool m_exists = false;
    unsigned m_mode = 0;
    unsigned m_owner = 0;
    unsigned m_group = 0;
};
