#include "mail/MailSettingsDialog.h"

#include "core/Settings.h"
#include "mail/MailMessage.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

MailSettingsDialog::MailSettingsDialog(QWidget* parent)
    : QDialog(parent), m_form(new QFormLayout(this)), m_address(new QLineEdit(this)), m_problem(new QLabel(this))
{
    setWindowTitle(QStringLiteral("Versand"));
    m_address->setObjectName(QStringLiteral("edVersandAdresse"));
    m_address->setText(userMailAddress());
    m_address->setMinimumWidth(280);
    const QString preset = presetMailAddress();
    if (!preset.isEmpty()) {
        m_address->setPlaceholderText(preset);
        m_address->setToolTip(QStringLiteral("Leer: die Vorgabe für alle Benutzer dieses Computers, %1").arg(preset));
    }
    m_problem->setObjectName(QStringLiteral("lblVersandProblem"));
    m_problem->setWordWrap(true);
    m_problem->hide();
    m_form->addRow(QStringLiteral("E-Mail-&Adresse des Instituts:"), m_address);
    m_form->addRow(m_problem);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_form->addRow(buttons);
}

void MailSettingsDialog::accept()
{
    const QString address = m_address->text().trimmed();
    if (!address.isEmpty() && !isPlausibleMailAddress(address)) {
        const QString problem =
            QStringLiteral("„%1“ ist keine gültige E-Mail-Adresse (Form: name@institut.de).").arg(address);
        m_problem->setText(problem);
        m_problem->setAccessibleName(problem);
        m_problem->show();
        adjustSize(); // room for the wrapped lines of the message
        m_address->setFocus();
        m_address->selectAll();
        return;
    }
    // Empty, or the preset itself: the user has no address of their own, and a new preset applies.
    QSettings settings = lumoraSettings();
    if (address.isEmpty() || address == presetMailAddress()) {
        settings.remove(mailAddressKey());
    } else {
        settings.setValue(mailAddressKey(), address);
    }
    QDialog::accept();
}
