#include "core/AccessList.h"

#include <QtEndian>

#include <algorithm>

namespace {

constexpr std::uint32_t Version = 2;
constexpr std::uint32_t NoId = std::uint32_t(-1);
constexpr qsizetype HeaderSize = 4;
constexpr qsizetype EntrySize = 8;

} // namespace

std::optional<AccessList> AccessList::fromAttribute(const QByteArray& bytes)
{
    if (bytes.size() < HeaderSize || (bytes.size() - HeaderSize) % EntrySize != 0 ||
        qFromLittleEndian<std::uint32_t>(bytes.constData()) != Version) {
        return std::nullopt;
    }
    AccessList list;
    for (qsizetype at = HeaderSize; at < bytes.size(); at += EntrySize) {
        const char* entry = bytes.constData() + at;
        list.m_entries.push_back({qFromLittleEndian<std::uint16_t>(entry), qFromLittleEndian<std::uint16_t>(entry + 2),
                                  qFromLittleEndian<std::uint32_t>(entry + 4)});
    }
    return list;
}

AccessList AccessList::fromMode(unsigned mode)
{
    AccessList list;
    list.m_entries = {{Owner, std::uint16_t((mode >> 6) & 7), NoId},
                      {OwningGroup, std::uint16_t((mode >> 3) & 7), NoId},
                      {Other, std::uint16_t(mode & 7), NoId}};
    return list;
}

QByteArray AccessList::toAttribute() const
{
    QByteArray bytes(HeaderSize + EntrySize * qsizetype(m_entries.size()), Qt::Uninitialized);
    qToLittleEndian(Version, bytes.data());
    char* entry = bytes.data() + HeaderSize;
    for (const Entry& e : m_entries) {
        qToLittleEndian(e.tag, entry);
        qToLittleEndian(e.rights, entry + 2);
        qToLittleEndian(e.id, entry + 4);
        entry += EntrySize;
    }
    return bytes;
}

bool AccessList::isExtended() const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [](const Entry& e) { return e.tag == User || e.tag == Group || e.tag == Mask; });
}

std::uint16_t AccessList::rightsOf(Tag tag) const
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [tag](const Entry& e) { return e.tag == tag; });
    return it == m_entries.end() ? 0 : it->rights;
}

AccessList::Entry* AccessList::find(Tag tag, std::uint32_t id)
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [tag, id](const Entry& e) { return e.tag == tag && (e.id == id || id == NoId); });
    return it == m_entries.end() ? nullptr : &*it;
}

// The system takes a list only in this order: by tag, and users and groups by their number.
void AccessList::sort()
{
    std::sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
        return a.tag != b.tag ? a.tag < b.tag : (a.tag == User || a.tag == Group) && a.id < b.id;
    });
}

AccessList AccessList::keptFor(std::uint32_t oldOwner, std::uint32_t newOwner, std::uint32_t oldGroup,
                               std::uint32_t newGroup) const
{
    AccessList kept = *this;
    if (oldOwner == newOwner && oldGroup == newGroup) {
        return kept;
    }
    // Where a mask is, the rights of named entries and of the owning group count only as far as it allows: they are
    // cut to what they gave, so that a mask that must grow for the entries below gives nobody more than before.
    const std::uint16_t mask = isExtended() ? rightsOf(Mask) : 7;
    for (Entry& e : kept.m_entries) {
        if (e.tag == User || e.tag == Group || e.tag == OwningGroup) {
            e.rights &= mask;
        }
    }
    const auto give = [&kept](Tag tag, std::uint32_t id, std::uint16_t rights) {
        if (Entry* entry = kept.find(tag, id)) {
            entry->rights = rights;
        } else {
            kept.m_entries.push_back({tag, rights, id});
        }
    };
    if (oldOwner != newOwner) {
        give(User, oldOwner, rightsOf(Owner));
    }
    if (oldGroup != newGroup) {
        give(Group, oldGroup, std::uint16_t(rightsOf(OwningGroup) & mask));
        // The new group's members had only the others' rights (or their own entries, which stay).
        give(OwningGroup, NoId, rightsOf(Other));
    }
    std::uint16_t granted = 0;
    for (const Entry& e : kept.m_entries) {
        if (e.tag == User || e.tag == Group || e.tag == OwningGroup) {
            granted |= e.rights;
        }
    }
    give(Mask, NoId, granted);
    kept.sort();
    return kept;
}
