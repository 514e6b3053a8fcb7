#include "mail/MailPrompts.h"

#include "mail/MailFallback.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString caption = QStringLiteral("Per E-Mail senden");

} // namespace

bool QtMailPrompts::confirmSend(const QString& text)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Bestätigen"), text, QMessageBox::NoButton, m_parent);
    QPushButton* ja = box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
    QPushButton* nein = box.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
    box.setDefaultButton(nein);
    box.setEscapeButton(nein);
    box.exec();
    return box.clickedButton() == ja;
}

void QtMailPrompts::problem(const QString& text)
{
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::NoButton, m_parent);
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
}

void QtMailPrompts::offerFallback(const QString& text, const MailFallback& fallback)
{
    QDialog dialog(m_parent);
    dialog.setWindowTitle(caption);
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(text, &dialog);
    label->setObjectName(QStringLiteral("lblFallback"));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(label);
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* newMail = buttons->addButton(QStringLiteral("&Neue E-Mail öffnen"), QDialogButtonBox::ActionRole);
    QPushButton* folder = buttons->addButton(QStringLiteral("&Ordner anzeigen"), QDialogButtonBox::ActionRole);
    QPushButton* copy = buttons->addButton(QStringLiteral("&Pfad kopieren"), QDialogButtonBox::ActionRole);
    QPushButton* close = buttons->addButton(QStringLiteral("Schließen"), QDialogButtonBox::RejectRole);
    close->setDefault(true);
    QObject::connect(newMail, &QPushButton::clicked, &dialog, [&] {
        if (!fallback.openNewMail()) {
            problem(QStringLiteral("Es ließ sich keine neue E-Mail öffnen."));
        }
    });
    QObject::connect(folder, &QPushButton::clicked, &dialog, [&] {
        if (!fallback.showFolder()) {
            problem(QStringLiteral("Der Ordner ließ sich nicht anzeigen."));
        }
    });
    QObject::connect(copy, &QPushButton::clicked, &dialog, [&] { fallback.copyPath(); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.exec();
}
