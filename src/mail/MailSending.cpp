#include "mail/MailSending.h"

#include "check/CompletenessCheck.h"
#include "mail/MailFallback.h"
#include "mail/MailPrompts.h"
#include "mail/MailSettingsDialog.h"
#include "mail/WindowsMailClient.h"
#include "mail/XdgEmailClient.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QStatusBar>

namespace {

const QString incompleteQuestion = QStringLiteral("Die Anfrage ist unvollständig. Trotzdem senden?");
const QString prepared = QStringLiteral("E-Mail an das Institut vorbereitet");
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
      m_prompts(std::make_unique<QtMailPrompts>(window))
{
    setClient(systemMailClient(this));
}

MailSending::~MailSending() = default;

void MailSending::setClient(MailClient* client)
{
    delete m_client;
    m_client = client;
    m_client->setParent(this);
    connect(m_client, &MailClient::finished, this, &MailSending::finished);
}

void MailSending::setPrompts(std::unique_ptr<MailPrompts> prompts)
{
    m_prompts = std::move(prompts);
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

void MailSending::send(const Inquiry& inquiry, const QString& fileName, const QStringList& missing)
{
    if (!missing.isEmpty() &&
        !m_prompts->confirmSend(incompleteQuestion + QStringLiteral("\r\n\r\nNoch nicht ausgefüllt:\r\n") +
                                FormatMissingList(missing))) {
        return;
    }
    m_sending = composeMail(inquiry, fileName, mailAddress());
    m_statusBar.clearMessage();
    m_sendAction.setEnabled(false);
    m_client->send(m_sending);
}

void MailSending::finished(const MailResult& result)
{
    m_sendAction.setEnabled(true);
    const QString file = nativePath(m_sending.attachment);
    switch (result.outcome) {
    case MailOutcome::Prepared:
        m_statusBar.showMessage(prepared);
        return;
    case MailOutcome::Cancelled:
        return;
    case MailOutcome::AttachmentFailed:
        m_prompts->problem(
            QStringLiteral("Das E-Mail-Programm konnte die Datei %1 nicht anhängen: sie fehlt oder ist nicht lesbar.")
                .arg(file));
        return;
    case MailOutcome::NoMailProgram:
        m_prompts->offerFallback(noMailProgram + QStringLiteral("\n\nDie Anfrage ist gespeichert als:\n") + file,
                                 MailFallback(m_sending));
        return;
    case MailOutcome::Failed:
        m_prompts->offerFallback(QStringLiteral("Das E-Mail-Programm meldet den Fehler %1. Die E-Mail wurde nicht "
                                                "vorbereitet.\n\nDie Anfrage ist gespeichert als:\n%2")
                                     .arg(QString::number(result.code), file),
                                 MailFallback(m_sending));
        return;
    }
}
