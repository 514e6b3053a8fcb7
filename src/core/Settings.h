#pragma once

#include <QCoreApplication>
#include <QSettings>

// The user's settings, in a folder named after the maker ("Lumora") as settings files usually are. The maker is not
// set on the application itself: that would put the data folder (recovery copies, the personal word list) one level
// deeper than $XDG_DATA_HOME/Lumora, where earlier copies and users look for it.
inline QSettings lumoraSettings()
{
    return QSettings(QStringLiteral("Lumora"), QCoreApplication::applicationName());
}
