#include "fonts/StandInFonts.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QStandardPaths>

namespace {

struct StandIn
{
    const char* family;
    const char* familyFiles; // name filter of the family's own files in the system's font folder
    const char* standIn;
    const char* standInFiles; // name filter of the stand-in's files in the folder beside the program
};

// Arial is the printout's font (print/PrintStyle.h), Tahoma the window's (app/uFrmLumora.cpp).
constexpr StandIn standIns[] = {
    {"Arial", "arial*.ttf", "Liberation Sans", "LiberationSans-*.ttf"},
    {"Tahoma", "tahoma*.ttf", "DejaVu Sans", "DejaVuSans*.ttf"},
};

bool registerFiles(const QDir& folder, const char* nameFilter)
{
    bool registered = false;
    const QStringList files = folder.entryList({QString::fromLatin1(nameFilter)}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        registered = QFontDatabase::addApplicationFont(folder.filePath(file)) != -1 || registered;
    }
    return registered;
}

bool registerSystemFiles(const StandIn& entry)
{
    const QStringList folders = QStandardPaths::standardLocations(QStandardPaths::FontsLocation);
    for (const QString& folder : folders) {
        if (registerFiles(QDir(folder), entry.familyFiles) &&
            QFontDatabase::hasFamily(QString::fromLatin1(entry.family))) {
            return true;
        }
    }
    return false;
}

} // namespace

QStringList standInForMissingFonts(const QString& standInFolder)
{
    QStringList used;
    const QDir folder(standInFolder);
    for (const StandIn& entry : standIns) {
        const QString family = QString::fromLatin1(entry.family);
        const QString standIn = QString::fromLatin1(entry.standIn);
        if (QFontDatabase::hasFamily(family)) {
            continue;
        }
        if (registerSystemFiles(entry)) {
            used.append(family);
            continue;
        }
        if (!QFontDatabase::hasFamily(standIn) && !registerFiles(folder, entry.standInFiles)) {
            continue;
        }
        QFont::insertSubstitution(family, standIn);
        used.append(standIn);
    }
    return used;
}
