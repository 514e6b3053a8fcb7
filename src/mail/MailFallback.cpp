#include "mail/MailFallback.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>

bool MailFallback::openNewMail() const
{
    return QDesktopServices::openUrl(mailtoUrl(m_message));
}

bool MailFallback::showFolder() const
{
#ifdef Q_OS_WIN
    // Explorer reads its own command line: "/select," and the quoted path must reach it as written.
    QProcess explorer;
    explorer.setProgram(QStringLiteral("explorer.exe"));
    explorer.setNativeArguments(QStringLiteral("/select,\"%1\"").arg(QDir::toNativeSeparators(m_message.attachment)));
    return explorer.startDetached();
#else
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(m_message.attachment).absolutePath()));
#endif
}

void MailFallback::copyPath() const
{
    QGuiApplication::clipboard()->setText(QDir::toNativeSeparators(m_message.attachment));
}
