#pragma once

#include "mail/MailClient.h"

#include <chrono>

// The desktop's mail program through xdg-email. --utf8 comes first: without it xdg-email cuts every character
// outside ASCII from the subject and the path under a non-UTF-8 locale and still reports success. xdg-email may
// wait until the mail program quits (Thunderbird started by it): only its end with success counts as handed over.
class XdgEmailClient : public MailClient
{
    Q_OBJECT

public:
    explicit XdgEmailClient(QObject* parent = nullptr, std::chrono::milliseconds patience = std::chrono::seconds(60),
                            const QString& program = QStringLiteral("xdg-email"));

    void send(const MailMessage& message) override;

    static QStringList arguments(const MailMessage& message);
    // What xdg-email's exit code, or nullopt when it did not start or crashed, means.
    static MailResult result(std::optional<int> exitCode);

private:
    QString m_program;
};
