#pragma once

#include <QObject>

#include <functional>

class QMenu;
class RecentFiles;

// The submenu "Zuletzt geöffnet" of the file menu: an item for each recent file ("&1 anfrage.xml", its full path
// in the tooltip), filled afresh whenever the file menu opens, so that it also shows what another running program
// added. Without recent files the submenu is disabled.
class RecentFilesMenu : public QObject
{
    Q_OBJECT

public:
    // open is given the full path of the item chosen.
    RecentFilesMenu(QMenu& fileMenu, const RecentFiles& files, std::function<void(const QString&)> open);

    QMenu* menu() const { return m_menu; }
    void update();

private:
    QMenu* m_menu;
    const RecentFiles& m_files;
    std::function<void(const QString&)> m_open;
};
