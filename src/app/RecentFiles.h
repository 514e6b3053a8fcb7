#pragma once

#include <QString>
#include <QStringList>

// The inquiry files last opened or saved, most recent first, and the folder the file dialogs start in. Both live in
// the user's settings, so that they outlast the program; every call reads and writes the settings afresh, so that two
// programs running side by side each add to the one list instead of overwriting it with their own.
class RecentFiles
{
public:
    static constexpr int MaxCount = 8;

    // At most MaxCount absolute paths, the most recent first.
    QStringList files() const;
    // Puts the file at the head of the list, once, and its folder in place of the folder last used.
    void add(const QString& fileName);
    void remove(const QString& fileName);

    // The folder last used for an inquiry file; the user's documents folder until there is one.
    QString folder() const;
    void setFolder(const QString& folder);
};
