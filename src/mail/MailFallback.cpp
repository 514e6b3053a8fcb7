#include "mail/MailFallback.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>

QString MailFallback::openNewMail() const
{
    if (!QDesktopServices::openUrl(mailtoUrl(m_message))) {
        return QStringLiteral("Kein Programm für E-Mail-Links gefunden.");
    }
    return QStringLiteral("Neue E-Mail geöffnet: bitte die Datei %1 anhängen.")
        .arg(QFileInfo(m_message.attachment).fileName());
}

QString MailFallback::showFolder() const
{
    const QString folder = QDir::toNativeSeparators(QFileInfo(m_message.attachment).absolutePath());
#ifdef Q_OS_WIN
    // Explorer reads its own command line: "/select," and the quoted path must reach it as written.
    QProcess explorer;
    explorer.setProgram(QStringLiteral("explorer.exe"));
    explorer.setNativeArguments(QStringLiteral("/select,\"%1\"").arg(QDir::toNativeSeparators(m_message.attachment)));
    const bool shown = explorer.startDetached();
#else
    const bool shown = QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(m_message.attachment).absolutePath()));
#endif
    if (!shown) {
        return QStringLiteral("Kein Programm gefunden, das den Ordner %1 anzeigt.").arg(folder);
    }
    return QStringLiteral("Ordner angezeigt: %1").arg(folder);
}

QString MailFallback::copyPath() const
{
    const QString path = QDir::toNativeSeparators(m_message.attachment);
    QGuiApplication::clipboard()->setText(path);
    return QStringLiteral("Pfad kopiert: %1").arg(path);
}
