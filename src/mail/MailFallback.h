#pragma once

#include "mail/MailMessage.h"

// The ways to send the inquiry by hand when no mail program takes the attachment. Each says what it did, in words
// the dialog shows under its buttons: a button that seems to do nothing leaves the user guessing.
class MailFallback
{
public:
    explicit MailFallback(MailMessage message) : m_message(std::move(message)) {}

    const MailMessage& message() const { return m_message; }

    // "Neue E-Mail öffnen": a new e-mail with address, subject and a body that names the file to attach.
    QString openNewMail() const;
    // "Ordner anzeigen": the file's folder in the file manager, on Windows with the file selected.
    QString showFolder() const;
    // "Pfad kopieren": the file's full path onto the clipboard, to paste into the mail program's file dialog.
    QString copyPath() const;

private:
    MailMessage m_message;
};
