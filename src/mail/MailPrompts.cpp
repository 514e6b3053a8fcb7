#include "mail/MailPrompts.h"

#include "mail/MailFallback.h"

#include <QAccessible>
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
    // What the last button did, under the buttons; screen readers are told of the new text.
    auto* done = new QLabel(&dialog);
    done->setObjectName(QStringLiteral("lblFallbackDone"));
    done->setWordWrap(true);
    done->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto report = [done](const QString& what) {
        done->setText(what);
        done->setAccessibleName(what);
        QAccessibleEvent changed(done, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    };
    QObject::connect(newMail, &QPushButton::clicked, &dialog, [&fallback, report] { report(fallback.openNewMail()); });
    QObject::connect(folder, &QPushButton::clicked, &dialog, [&fallback, report] { report(fallback.showFolder()); });
    QObject::connect(copy, &QPushButton::clicked, &dialog, [&fallback, report] { report(fallback.copyPath()); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    layout->addWidget(done);
    dialog.exec();
}
