#pragma once

#include "mail/MailMessage.h"

#include <QObject>

#include <chrono>

// How handing an e-mail to the mail program ended.
enum class MailOutcome {
    HandedOver,       // the mail program has the e-mail: its helper ended with success
    Cancelled,        // the user closed the compose window without sending
    AttachmentFailed, // the mail program could not find or read the file
    NoMailProgram,    // no mail program that takes attachments: the user sends by hand
    Failed,           // the mail program failed with code, or (code < 0) its helper could not run or crashed
};

struct MailResult
{
    MailOutcome outcome = MailOutcome::Failed;
    int code = 0; // the mail program's own code, for Failed
};

// Hands an e-mail with its attachment to the user's mail program. Sending runs beside the window: send() returns at
// once, and finished() follows once for every e-mail, when the helper that hands it over has ended, however late.
// A helper still running after the patience (60 s) is reported by stillRunning() and left to run: it may wait for
// the mail program, and it may still fail.
class MailClient : public QObject
{
    Q_OBJECT

public:
    explicit MailClient(QObject* parent = nullptr, std::chrono::milliseconds patience = std::chrono::seconds(60))
        : QObject(parent), m_patience(patience)
    {
    }

    virtual void send(const MailMessage& message) = 0;

    std::chrono::milliseconds patience() const { return m_patience; }

signals:
    void finished(const MailMessage& message, const MailResult& result);
    void stillRunning(const MailMessage& message);

private:
    std::chrono::milliseconds m_patience;
};
