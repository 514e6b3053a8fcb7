#pragma once

#include <QDialog>

class QFormLayout;
class QLabel;
class QLineEdit;

// "Versand": the institute's e-mail address, kept in the user's settings. Empty, the address hospital IT preset for
// every user of the computer applies, and without one the user fills it in the mail program. An address that is not
// plausible is not kept: the dialog says why and stays open. Further settings of sending are rows of the form.
class MailSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit MailSettingsDialog(QWidget* parent = nullptr);

    void accept() override;

protected:
    QFormLayout* form() const { return m_form; }

private:
    QFormLayout* m_form;
    QLineEdit* m_address;
    QLabel* m_problem;
};
