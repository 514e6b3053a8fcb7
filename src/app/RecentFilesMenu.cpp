#include "app/RecentFilesMenu.h"

#include "app/RecentFiles.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

RecentFilesMenu::RecentFilesMenu(QMenu& fileMenu, const RecentFiles& files, std::function<void(const QString&)> open)
    : QObject(&fileMenu), m_menu(new QMenu(QStringLiteral("&Zuletzt geöffnet"), &fileMenu)), m_files(files),
      m_open(std::move(open))
{
    m_menu->setObjectName(QStringLiteral("Zuletztgeffnet1"));
    m_menu->menuAction()->setObjectName(QStringLiteral("Zuletztgeffnet1Action"));
    m_menu->setToolTipsVisible(true);
    connect(&fileMenu, &QMenu::aboutToShow, this, &RecentFilesMenu::update);
    update();
}

void RecentFilesMenu::update()
{
    m_menu->clear();
    const QStringList files = m_files.files();
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString& path = files.at(i);
        // A "&" in a file name is a character, not an access letter.
        QString name = QFileInfo(path).fileName();
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* item = m_menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(name));
        item->setToolTip(QDir::toNativeSeparators(path));
        item->setStatusTip(QDir::toNativeSeparators(path));
        connect(item, &QAction::triggered, this, [this, path] { m_open(path); });
    }
    m_menu->menuAction()->setEnabled(!files.isEmpty());
}
