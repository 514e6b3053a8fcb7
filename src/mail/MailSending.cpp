#include "mail/MailSending.h"

#include "check/CompletenessCheck.h"
#include "inquiry/Inquiry.h"
#include "mail/MailFallback.h"
#include "mail/MailPrompts.h"
#include "mail/MailSettingsDialog.h"
#include "mail/MailText.h"
#include "mail/SentInquiriesDialog.h"
#include "mail/WindowsMailClient.h"
#include "mail/XdgEmailClient.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QStatusBar>

namespace {

const QString incompleteQuestion = QStringLiteral("Die Anfrage ist unvollständig. Trotzdem senden?");
const QString handingOver = QStringLiteral("E-Mail wird an das E-Mail-Programm übergeben …");
const QString handedOver = QStringLiteral("E-Mail an das E-Mail-Programm übergeben");
const QString stillRunningText =
    QStringLiteral("Das E-Mail-Programm läuft noch; ob es die E-Mail übernommen hat, steht noch nicht fest.");
const QString noMailProgram = QStringLiteral("Kein E-Mail-Programm gefunden, das Anhänge übernimmt.");

MailClient* systemMailClient(QObject* parent)
{
#ifdef Q_OS_WIN
    return new WindowsMailClient(parent);
#else
    return new XdgEmailClient(parent);
#endif
}

QString nativePath(const QString& fileName)
{
    return QDir::toNativeSeparators(fileName);
}

} // namespace

MailSending::MailSending(QAction& sendAction, QStatusBar& statusBar, QWidget* window)
    : QObject(window), m_sendAction(sendAction), m_statusBar(statusBar), m_window(window),
      m_prompts(std::make_unique<QtMailPrompts>(window)), m_attachments(std::make_unique<AttachmentFolder>()),
      m_clock([] { return QDateTime::currentDateTime(); })
{
    setClient(systemMailClient(this));
    // The copies earlier runs handed to the mail program have been read by now.
    m_attachments->removeLeftovers();
}

MailSending::~MailSending() = default;

void MailSending::setClient(MailClient* client)
{
    delete m_client;
    m_client = client;
    m_client->setParent(this);
    connect(m_client, &MailClient::finished, this, &MailSending::finished);
    connect(m_client, &MailClient::stillRunning, this, &MailSending::stillRunning);
}

void MailSending::setPrompts(std::unique_ptr<MailPrompts> prompts)
{
    m_prompts = std::move(prompts);
}

void MailSending::setAttachmentFolder(std::unique_ptr<AttachmentFolder> folder)
{
    m_attachments = std::move(folder);
}

void MailSending::addSettingsCommand(QMenu& menu)
{
    menu.addSeparator();
    QAction* action = menu.addAction(QStringLiteral("&Versand…"));
    action->setObjectName(QStringLiteral("Versand1"));
    connect(action, &QAction::triggered, this, [this] {
        MailSettingsDialog dialog(m_window);
        dialog.exec();
    });
}

void MailSending::addSentInquiriesCommand(QMenu& menu, std::function<void(const QString&)> open)
{
    QAction* action = menu.addAction(QStringLiteral("&Gesendete Anfragen…"));
    action->setObjectName(QStringLiteral("GesendeteAnfragen1"));
    connect(action, &QAction::triggered, this, [this, open] {
        SentInquiriesDialog dialog(m_log, m_window);
        if (dialog.exec() != QDialog::Accepted) {
            return;
        }
        const QString file = dialog.chosenFile();
        const QString state = dialog.chosenState();
        open(file);
        m_statusBar.showMessage(QStringLiteral("%1: %2").arg(QFileInfo(file).fileName(), state));
    });
}

void MailSending::send(const Inquiry& inquiry, const QString& fileName, const QStringList& missing)
{
    if (!missing.isEmpty() &&
        !m_prompts->confirmSend(incompleteQuestion + QStringLiteral("\r\n\r\nNoch nicht ausgefüllt:\r\n") +
                                FormatMissingList(missing))) {
        return;
    }
    const QDate today = m_clock().date();
    const QString institution = inquiry.text(Field::edStammInstitution);
    const std::optional<AttachmentCopy> copy = m_attachments->copy(fileName, plainAttachmentName(institution, today));
    if (!copy) {
        // Without a copy nothing is handed over: the user attaches the saved file by hand.
        MailMessage message = composeMail(inquiry, fileName, fileName, {}, mailAddress(), today);
        offerFallback(m_attachments->errorString(), message);
        return;
    }
    const MailMessage message = composeMail(inquiry, fileName, copy->path, copy->sha256, mailAddress(), today);
    m_running.insert(message.attachment);
    m_holdsCommand = message.attachment;
    m_statusBar.showMessage(handingOver);
    m_sendAction.setEnabled(false);
    m_client->send(message);
}

void MailSending::stillRunning(const MailMessage& message)
{
    if (!m_running.contains(message.attachment)) {
        return;
    }
    if (m_holdsCommand == message.attachment) {
        m_holdsCommand.clear();
        m_sendAction.setEnabled(true);
    }
    m_statusBar.showMessage(stillRunningText);
}

void MailSending::finished(const MailMessage& message, const MailResult& result)
{
    if (!m_running.remove(message.attachment)) {
        return;
    }
    if (m_holdsCommand == message.attachment) {
        m_holdsCommand.clear();
        m_sendAction.setEnabled(true);
    }
    if (m_statusBar.currentMessage() == handingOver || m_statusBar.currentMessage() == stillRunningText) {
        m_statusBar.clearMessage();
    }
    const QString file = nativePath(message.attachment);
    switch (result.outcome) {
    case MailOutcome::HandedOver:
        m_statusBar.showMessage(handedOver);
        record(message);
        return;
    case MailOutcome::Cancelled:
        m_attachments->remove(message.attachment);
        m_statusBar.showMessage(QStringLiteral("E-Mail im E-Mail-Programm verworfen"));
        return;
    case MailOutcome::AttachmentFailed:
        m_attachments->remove(message.attachment);
        m_prompts->problem(
            QStringLiteral("Das E-Mail-Programm konnte die Datei %1 nicht anhängen: sie fehlt oder ist nicht lesbar.")
                .arg(file));
        return;
    case MailOutcome::NoMailProgram:
        offerFallback(noMailProgram, message);
        return;
    case MailOutcome::Failed:
        offerFallback(result.code < 0
                          ? QStringLiteral("Das Programm, das die E-Mail übergibt, ließ sich nicht ausführen oder "
                                           "brach ab. Die E-Mail wurde nicht übergeben.")
                          : QStringLiteral("Das E-Mail-Programm meldet den Fehler %1. Die E-Mail wurde nicht "
                                           "übergeben.")
                                .arg(QString::number(result.code)),
                      message);
        return;
    }
}

// The copy stays for the user to attach by hand (until the next start): it has the name the body speaks of.
void MailSending::offerFallback(const QString& why, const MailMessage& message)
{
    m_prompts->offerFallback(why + QStringLiteral("\n\nDie Anfrage zum Anhängen liegt hier:\n") +
                                 nativePath(message.attachment),
                             MailFallback(message));
}

void MailSending::record(const MailMessage& message)
{
    SendLogEntry entry;
    const QDateTime now = m_clock();
    entry.sentAt = now.toOffsetFromUtc(now.offsetFromUtc()); // written with its offset: the log outlives time zones
    entry.recipient = message.to;
    entry.filePath = message.savedFile;
    entry.sha256 = QString::fromLatin1(message.sha256.toHex());
    entry.institution = message.institution;
    if (const std::optional<QString> failure = m_log.append(entry)) {
        m_prompts->problem(QStringLiteral("Die E-Mail ist übergeben, aber das Versandprotokoll %1 ließ sich nicht "
                                          "ergänzen: %2")
                               .arg(nativePath(m_log.path()), *failure));
    }
}
