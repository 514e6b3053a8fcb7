#include "mail/XdgEmailClient.h"

#include "mail/MailProcess.h"

#include <QTimer>

#include <memory>

XdgEmailClient::XdgEmailClient(QObject* parent, std::chrono::milliseconds patience, const QString& program)
    : MailClient(parent), m_patience(patience), m_program(program)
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
        return {MailOutcome::NoMailProgram};
    }
    switch (*exitCode) {
    case 0:
        return {MailOutcome::Prepared};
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
    // Either the end of xdg-email or the end of patience reports, whichever comes first.
    auto reported = std::make_shared<bool>(false);
    auto report = [this, reported](const MailResult& result) {
        if (!*reported) {
            *reported = true;
            emit finished(result);
        }
    };
    startMailProcess(m_program, arguments(message), this,
                     [report](std::optional<int> exitCode) { report(result(exitCode)); });
    QTimer::singleShot(m_patience, this, [report] { report({MailOutcome::Prepared}); });
}
