#pragma once

#include "mail/MailClient.h"

// The user's mail program on Windows through lumora-mail.exe beside the program, which hands the e-mail over by
// Simple MAPI and ends with its code once the compose window is closed. The window goes on meanwhile; only the
// helper's end with success counts as handed over.
class WindowsMailClient : public MailClient
{
    Q_OBJECT

public:
    explicit WindowsMailClient(QObject* parent = nullptr, const QString& helper = defaultHelper(),
                               std::chrono::milliseconds patience = std::chrono::seconds(60));

    void send(const MailMessage& message) override;

    static QString defaultHelper();
    static QStringList arguments(const MailMessage& message);
    // What the helper's exit code (a MAPI code), or nullopt when it did not start or crashed, means.
    static MailResult result(std::optional<int> exitCode);

private:
    QString m_helper;
};
