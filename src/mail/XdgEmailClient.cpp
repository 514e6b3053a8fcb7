#include "mail/XdgEmailClient.h"

#include "mail/MailProcess.h"

#include <QTimer>

XdgEmailClient::XdgEmailClient(QObject* parent, std::chrono::milliseconds patience, const QString& program)
    : MailClient(parent, patience), m_program(program)
{
}

QStringList XdgEmailClient::arguments(const MailMessage& message)
{
    QStringList arguments{QStringLiteral("--utf8"),
                          QStringLiteral("--subject"),
                          message.subject,
                          QStringLiteral("--body"),
                          message.body,
                          QStringLiteral("--attach"),
                          message.attachment};
    if (!message.to.isEmpty()) {
        arguments.append(message.to);
    }
    return arguments;
}

// 2 and 5 say that the file is missing or unreadable, 3 that no mail program is set up; 1 (wrong usage) and 4 (the
// mail program failed) are passed on with their code.
MailResult XdgEmailClient::result(std::optional<int> exitCode)
{
    if (!exitCode) {
        return {MailOutcome::Failed, -1};
    }
    switch (*exitCode) {
    case 0:
        return {MailOutcome::HandedOver};
    case 2:
    case 5:
        return {MailOutcome::AttachmentFailed, *exitCode};
    case 3:
        return {MailOutcome::NoMailProgram, *exitCode};
    default:
        return {MailOutcome::Failed, *exitCode};
    }
}

void XdgEmailClient::send(const MailMessage& message)
{
    if (!mailProgramExists(m_program)) {
        // xdg-utils is not installed: reported once send() has returned, as every other end is.
        QTimer::singleShot(0, this, [this, message] { emit finished(message, {MailOutcome::NoMailProgram}); });
        return;
    }
    startMailProcess(
        m_program, arguments(message), this, patience(),
        [this, message](std::optional<int> exitCode) { emit finished(message, result(exitCode)); },
        [this, message] { emit stillRunning(message); });
}
