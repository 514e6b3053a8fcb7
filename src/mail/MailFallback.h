#pragma once

#include "mail/MailMessage.h"

// The ways to send the inquiry by hand when no mail program takes the attachment.
class MailFallback
{
public:
    explicit MailFallback(MailMessage message) : m_message(std::move(message)) {}

    const MailMessage& message() const { return m_message; }

    // "Neue E-Mail öffnen": a new e-mail with address, subject and a body that names the file to attach; false when
    // the system opened none.
    bool openNewMail() const;
    // "Ordner anzeigen": the file's folder in the file manager, on Windows with the file selected.
    bool showFolder() const;
    // "Pfad kopieren": the file's full path onto the clipboard, to paste into the mail program's file dialog.
    void copyPath() const;

private:
    MailMessage m_message;
};
