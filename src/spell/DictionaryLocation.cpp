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
#ifdef Q_OS_WIN
    // The Windows package brings the dictionary along, beside the program.
    const QString candidates[] = {
        QCoreApplication::applicationDirPath() + QStringLiteral("/dictionaries/de_DE"),
    };
#else
    const QString candidates[] = {
        QStringLiteral("/usr/share/hunspell/de_DE"),
        QStringLiteral("/usr/share/myspell/de_DE"),
        QCoreApplication::applicationDirPath() + QStringLiteral("/dictionaries/de_DE"),
    };
#endif
    for (const QString& candidate : candidates) {
        if (holdsDictionary(candidate)) {
            return candidate;
        }
    }
    return candidates[0];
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
