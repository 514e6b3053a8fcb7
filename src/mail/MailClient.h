#pragma once

#include "mail/MailMessage.h"

#include <QObject>

// How handing an e-mail to the mail program ended.
enum class MailOutcome {
    Prepared,         // the compose window has the e-mail (or the mail program took it and is still busy)
    Cancelled,        // the user closed the compose window without sending
    AttachmentFailed, // the mail program could not find or read the file
    NoMailProgram,    // no mail program that takes attachments: the user sends by hand
    Failed,           // the mail program failed with code
};

struct MailResult
{
    MailOutcome outcome = MailOutcome::Failed;
    int code = 0; // the mail program's own code, for Failed
};

// Hands an e-mail with its attachment to the user's mail program. Sending runs beside the window: send() returns at
// once, and finished() follows once, when the mail program has taken the e-mail or failed to.
class MailClient : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void send(const MailMessage& message) = 0;

signals:
    void finished(const MailResult& result);
};
