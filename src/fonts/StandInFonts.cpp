#include "fonts/StandInFonts.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>

namespace {

struct StandIn
{
    const char* family;
    const char* standIn;
    const char* files; // name filter of the stand-in's files in the folder
};

constexpr StandIn standIns[] = {
    {"Arial", "Liberation Sans", "LiberationSans-*.ttf"},
    {"Tahoma", "DejaVu Sans", "DejaVuSans*.ttf"},
};

bool registerFiles(const QDir& folder, const QString& nameFilter)
{
    bool registered = false;
    const QStringList files = folder.entryList({nameFilter}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        registered = QFontDatabase::addApplicationFont(folder.filePath(file)) != -1 || registered;
    }
    return registered;
}

} // namespace

QStringList standInForMissingFonts(const QString& folder)
{
    QStringList used;
    const QDir dir(folder);
    for (const StandIn& entry : standIns) {
        const QString family = QString::fromLatin1(entry.family);
        const QString standIn = QString::fromLatin1(entry.standIn);
        if (QFontDatabase::hasFamily(family)) {
            continue;
        }
        if (!QFontDatabase::hasFamily(standIn) && !registerFiles(dir, QString::fromLatin1(entry.files))) {
            continue;
        }
        QFont::insertSubstitution(family, standIn);
        used.append(standIn);
    }
    return used;
}
