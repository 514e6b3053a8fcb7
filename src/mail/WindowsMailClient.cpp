#include "mail/WindowsMailClient.h"

#include "mail/MailProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// The MAPI codes the helper ends with.
enum MapiCode {
    successSuccess = 0,
    userAbort = 1,
    loginFailure = 3,
    attachmentNotFound = 11,
    attachmentOpenFailure = 12,
    notSupported = 26, // also the helper's answer when no mail program is registered
    unicodeNotSupported = 27,
};

} // namespace

WindowsMailClient::WindowsMailClient(QObject* parent, const QString& helper, std::chrono::milliseconds patience)
    : MailClient(parent, patience), m_helper(helper)
{
}

QString WindowsMailClient::defaultHelper()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/lumora-mail.exe");
}

QStringList WindowsMailClient::arguments(const MailMessage& message)
{
    QStringList arguments;
    if (!message.to.isEmpty()) {
        arguments << QStringLiteral("--to") << message.to;
    }
    arguments << QStringLiteral("--subject") << message.subject << QStringLiteral("--body")
              << QString(message.body).replace(QLatin1Char('\n'), QStringLiteral("\r\n")) << QStringLiteral("--attach")
              << QDir::toNativeSeparators(message.attachment);
    return arguments;
}

MailResult WindowsMailClient::result(std::optional<int> exitCode)
{
    if (!exitCode) {
        return {MailOutcome::Failed, -1};
    }
    switch (*exitCode) {
    case successSuccess:
        return {MailOutcome::HandedOver};
    case userAbort:
        return {MailOutcome::Cancelled};
    case loginFailure:
    case notSupported:
    case unicodeNotSupported:
        return {MailOutcome::NoMailProgram, *exitCode};
    case attachmentNotFound:
    case attachmentOpenFailure:
        return {MailOutcome::AttachmentFailed, *exitCode};
    default:
        return {MailOutcome::Failed, *exitCode};
    }
}

void WindowsMailClient::send(const MailMessage& message)
{
    if (!mailProgramExists(m_helper)) {
        // lumora-mail.exe is missing beside the program: the user is offered to send by hand.
        QTimer::singleShot(0, this, [this, message] { emit finished(message, {MailOutcome::NoMailProgram}); });
        return;
    }
#ifdef Q_OS_WIN
    // The compose window is the helper's: let it come in front of this window, where the user is waiting for it.
    AllowSetForegroundWindow(ASFW_ANY);
#endif
    startMailProcess(
        m_helper, arguments(message), this, patience(),
        [this, message](std::optional<int> exitCode) { emit finished(message, result(exitCode)); },
        [this, message] { emit stillRunning(message); });
}
