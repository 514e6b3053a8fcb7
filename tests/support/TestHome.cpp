#include "TestHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QUuid>

#ifndef Q_OS_WIN
namespace {

void restore(const char* name, const QByteArray& value)
{
    if (value.isNull()) {
        qunsetenv(name);
    } else {
        qputenv(name, value);
    }
}

} // namespace
#endif

TestHome::TestHome() : m_savedName(QCoreApplication::applicationName())
{
#ifdef Q_OS_WIN
    QCoreApplication::setApplicationName(m_savedName + QLatin1Char('-') +
                                         QUuid::createUuid().toString(QUuid::WithoutBraces));
#else
    m_savedConfig = qgetenv("XDG_CONFIG_HOME");
    m_savedData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("data"))));
#endif
}

TestHome::~TestHome()
{
#ifdef Q_OS_WIN
    QDir(appDataFolder()).removeRecursively();
    QSettings(QStringLiteral("HKEY_CURRENT_USER\\Software\\Lumora"), QSettings::NativeFormat)
        .remove(QCoreApplication::applicationName());
    QCoreApplication::setApplicationName(m_savedName);
#else
    restore("XDG_CONFIG_HOME", m_savedConfig);
    restore("XDG_DATA_HOME", m_savedData);
#endif
}

bool TestHome::isValid() const
{
    return m_dir.isValid();
}

QString TestHome::appDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}
