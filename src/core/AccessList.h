#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// A POSIX access control list as Linux keeps it in a file's "system.posix_acl_access" attribute: the owner's, the
// group's and the others' rights of the mode, and rights given to further users and groups by name, which a mask
// limits. Read and written as that attribute's bytes, so that the program needs no library for it.
class AccessList
{
public:
    enum Tag : std::uint16_t { Owner = 0x01, User = 0x02, OwningGroup = 0x04, Group = 0x08, Mask = 0x10, Other = 0x20 };
    struct Entry
    {
        std::uint16_t tag;
        std::uint16_t rights; // 4 read, 2 write, 1 execute
        std::uint32_t id;     // the user or group of a User or Group entry
    };

    // The list in the attribute's bytes, or nullopt when they are no list of this form.
    static std::optional<AccessList> fromAttribute(const QByteArray& bytes);
    // The list of a file that has none but its mode.
    static AccessList fromMode(unsigned mode);
    QByteArray toAttribute() const;

    // The list of the file that takes the place of one with this list, where the new file's owner or group could
    // not be kept: the former owner keeps its rights as a named user, the former group as a named group, and the new
    // file's own group gets no more than the others had. Everyone else's rights stay as they were.
    AccessList keptFor(std::uint32_t oldOwner, std::uint32_t newOwner, std::uint32_t oldGroup,
                       std::uint32_t newGroup) const;

    // Whether the list says more than a mode can (named users or groups).
    bool isExtended() const;
    std::uint16_t rightsOf(Tag tag) const;

private:
    Entry* find(Tag tag, std::uint32_t id);
    void sort();

    std::vector<Entry> m_entries;
};
