#include "spell/DictionaryLocation.h"

#include "core/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString withoutExtension(const QString& path)
{
    if (path.endsWith(QLatin1String(".dic"), Qt::CaseInsensitive) ||
        path.endsWith(QLatin1String(".aff"), Qt::CaseInsensitive)) {
        return path.chopped(4);
    }
    return path;
}

bool holdsDictionary(const QString& base)
{
    return QFileInfo::exists(base + QLatin1String(".aff")) && QFileInfo::exists(base + QLatin1String(".dic"));
}

// Where dictionaries are looked for, in this order.
QStringList dictionaryFolders()
{
    const QString besideTheProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/dictionaries");
#ifdef Q_OS_WIN
    // The Windows package brings the dictionaries along, beside the program.
    return {besideTheProgram};
#else
    return {QStringLiteral("/usr/share/hunspell"), QStringLiteral("/usr/share/myspell"), besideTheProgram};
#endif
}

} // namespace

QString dictionaryBasePath()
{
    const QString fromEnvironment = qEnvironmentVariable("LUMORA_DICTIONARY");
    if (!fromEnvironment.isEmpty()) {
        return withoutExtension(fromEnvironment);
    }
    const QString fromSetting = lumoraSettings().value(QStringLiteral("Rechtschreibung/Woerterbuch")).toString();
    if (!fromSetting.isEmpty()) {
        return withoutExtension(fromSetting);
    }
    // The larger German dictionary wherever it is ("frami", which knows far more words of medicine and
    // administration), else the plain one. Debian installs either as de_DE too, but only one of them at a time.
    const QStringList folders = dictionaryFolders();
    for (const QString& name : {QStringLiteral("/de_DE_frami"), QStringLiteral("/de_DE")}) {
        for (const QString& folder : folders) {
            if (holdsDictionary(folder + name)) {
                return folder + name;
            }
        }
    }
    return folders.first() + QStringLiteral("/de_DE");
}

QStringList supplementDictionaryPaths()
{
    for (const QString& folder : dictionaryFolders()) {
        const QString medical = folder + QStringLiteral("/de_med.dic");
        if (QFileInfo(medical).isFile()) {
            return {medical};
        }
    }
    return {};
}

QString windowsLongPath(const QString& absolutePath)
{
    const QString longPrefix = QStringLiteral("\\\\?\\");
    if (absolutePath.startsWith(longPrefix)) {
        return absolutePath;
    }
    QString path = QString(absolutePath).replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString prefix = longPrefix;
    if (path.startsWith(QLatin1String("//"))) {
        prefix += QStringLiteral("UNC\\");
        path = path.mid(2);
    }
    // Windows takes the long form as it stands: no "..", "." or doubled separator may be left in it.
    return prefix + QDir::cleanPath(path).replace(QLatin1Char('/'), QLatin1Char('\\'));
}

QByteArray hunspellFileName(const QString& path)
{
#ifdef Q_OS_WIN
    return windowsLongPath(QFileInfo(path).absoluteFilePath()).toUtf8();
#else
    return QFile::encodeName(path);
#endif
}

QString personalWordListPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/woerterbuch.txt");
}
