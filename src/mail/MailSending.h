#pragma once

#include "mail/AttachmentFolder.h"
#include "mail/MailClient.h"
#include "mail/SendLog.h"

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>

class Inquiry;
class MailPrompts;
class QAction;
class QMenu;
class QStatusBar;
class QWidget;

// Sends a saved inquiry to the institute through the user's mail program and says how that ended. The mail program
// gets a copy of the saved file under a plain name from the program's private attachment folder. The status bar
// says that the e-mail is being handed over while the mail program's helper runs, and that it was handed over only
// once the helper ended with success; then the send log records it. A failure, however late, offers to send by
// hand. The send command stays disabled while the helper runs, so that one inquiry goes out in one e-mail, unless
// it still runs after the patience: then it is left to run and the command is free again.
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
    // The item "Gesendete Anfragen…" in the menu "Datei": the send log; open opens a file chosen there.
    void addSentInquiriesCommand(QMenu& menu, std::function<void(const QString&)> open);

    // The system's mail program, real dialogs, the data folder's send log and attachment folder and the system clock
    // unless replaced (tests replace them).
    void setClient(MailClient* client);
    void setPrompts(std::unique_ptr<MailPrompts> prompts);
    void setSendLog(const SendLog& log) { m_log = log; }
    void setAttachmentFolder(std::unique_ptr<AttachmentFolder> folder);
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    const SendLog& sendLog() const { return m_log; }

private:
    void finished(const MailMessage& message, const MailResult& result);
    void stillRunning(const MailMessage& message);
    void offerFallback(const QString& why, const MailMessage& message);
    void record(const MailMessage& message);

    QAction& m_sendAction;
    QStatusBar& m_statusBar;
    QWidget* m_window;
    MailClient* m_client = nullptr;
    std::unique_ptr<MailPrompts> m_prompts;
    std::unique_ptr<AttachmentFolder> m_attachments;
    SendLog m_log;
    std::function<QDateTime()> m_clock;
    QSet<QString> m_running; // the attachments of the hand-overs not yet ended
    QString m_holdsCommand;  // the attachment of the hand-over the send command waits for
};
