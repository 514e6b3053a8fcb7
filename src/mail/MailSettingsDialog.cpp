#include "mail/MailSettingsDialog.h"

#include "core/Settings.h"
#include "mail/MailMessage.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

MailSettingsDialog::MailSettingsDialog(QWidget* parent) : QDialog(parent), m_address(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("Versand"));
    m_address->setObjectName(QStringLiteral("edVersandAdresse"));
    m_address->setText(mailAddress());
    m_address->setMinimumWidth(280);
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("E-Mail-&Adresse des Instituts:"), m_address);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addRow(buttons);
}

void MailSettingsDialog::accept()
{
    lumoraSettings().setValue(mailAddressKey(), m_address->text().trimmed());
    QDialog::accept();
}
