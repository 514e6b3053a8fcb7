#pragma once

#include <QDialog>

class QLineEdit;

// "Versand": the institute's e-mail address, kept in the settings. Empty, the user fills it in the mail program.
class MailSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit MailSettingsDialog(QWidget* parent = nullptr);

    void accept() override;

private:
    QLineEdit* m_address;
};
