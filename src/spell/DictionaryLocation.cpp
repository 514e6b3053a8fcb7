#include "spell/DictionaryLocation.h"

#include "core/Settings.h"

#include <QCoreApplication>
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
    const QString candidates[] = {
        QStringLiteral("/usr/share/hunspell/de_DE"),
        QStringLiteral("/usr/share/myspell/de_DE"),
        QCoreApplication::applicationDirPath() + QStringLiteral("/dictionaries/de_DE"),
    };
    for (const QString& candidate : candidates) {
        if (holdsDictionary(candidate)) {
            return candidate;
        }
    }
    return candidates[0];
}

QString personalWordListPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/woerterbuch.txt");
}
