#include "app/RecentFiles.h"

#include "core/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString filesKey = QStringLiteral("Dateien/ZuletztGeoeffnet");
const QString folderKey = QStringLiteral("Dateien/Ordner");

QString absolutePath(const QString& fileName)
{
    return QDir::cleanPath(QFileInfo(fileName).absoluteFilePath());
}

// Windows does not tell names apart by case; the list must not hold one file twice.
bool sameFile(const QString& a, const QString& b)
{
#ifdef Q_OS_WIN
    return a.compare(b, Qt::CaseInsensitive) == 0;
#else
    return a == b;
#endif
}

QStringList without(QStringList files, const QString& fileName)
{
    files.removeIf([&fileName](const QString& entry) { return sameFile(entry, fileName); });
    return files;
}

} // namespace

QStringList RecentFiles::files() const
{
    QStringList files = lumoraSettings().value(filesKey).toStringList();
    files.removeAll(QString());
    return files.mid(0, MaxCount);
}

void RecentFiles::add(const QString& fileName)
{
    const QString path = absolutePath(fileName);
    QStringList files = without(this->files(), path);
    files.prepend(path);
    QSettings settings = lumoraSettings();
    settings.setValue(filesKey, files.mid(0, MaxCount));
    settings.setValue(folderKey, QFileInfo(path).absolutePath());
}

void RecentFiles::remove(const QString& fileName)
{
    lumoraSettings().setValue(filesKey, without(files(), absolutePath(fileName)));
}

QString RecentFiles::folder() const
{
    const QString folder = lumoraSettings().value(folderKey).toString();
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
        return folder;
    }
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void RecentFiles::setFolder(const QString& folder)
{
    lumoraSettings().setValue(folderKey, folder);
}
