#pragma once

#include "mail/MailClient.h"

#include <QObject>
#include <QStringList>

#include <memory>

class Inquiry;
class MailPrompts;
class QAction;
class QMenu;
class QStatusBar;
class QWidget;

// Sends a saved inquiry to the institute through the user's mail program and says how that ended. The send command
// stays disabled while the mail program has the e-mail, so that one inquiry goes out in one e-mail. Without a mail
// program that takes attachments the user is offered to send by hand.
class MailSending : public QObject
{
    Q_OBJECT

public:
    // sendAction is the menu item that sends; window parents the dialogs and shows the status in statusBar.
    MailSending(QAction& sendAction, QStatusBar& statusBar, QWidget* window);
    ~MailSending() override;

    // Sends the inquiry saved as fileName; missing are the completeness check's lines of what is still empty, after
    // which the user is asked first.
    void send(const Inquiry& inquiry, const QString& fileName, const QStringList& missing);

    // The item "Versand…" in the menu "Extras": the institute's address.
    void addSettingsCommand(QMenu& menu);

    // The system's mail program and real dialogs unless replaced (tests replace both).
    void setClient(MailClient* client);
    void setPrompts(std::unique_ptr<MailPrompts> prompts);

private:
    void finished(const MailResult& result);

    QAction& m_sendAction;
    QStatusBar& m_statusBar;
    QWidget* m_window;
    MailClient* m_client = nullptr;
    std::unique_ptr<MailPrompts> m_prompts;
    MailMessage m_sending;
};
