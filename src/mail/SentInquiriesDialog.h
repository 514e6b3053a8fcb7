#pragma once

#include "mail/SendLog.h"

#include <QDialog>

class QLabel;
class QTableWidget;

// Datei › "Gesendete Anfragen…": the send log as a table, newest first. Each row says whether the file is still there
// and still holds what was sent (its SHA-256 against the one recorded). Double click or Enter on a row opens its
// file when it is there; chosenFile() then names it.
class SentInquiriesDialog : public QDialog
{
    Q_OBJECT

public:
    SentInquiriesDialog(const SendLog& log, QWidget* parent = nullptr);

    // The file to open, once the dialog was accepted.
    QString chosenFile() const { return m_chosen; }
    // What the row of the chosen file says about its content ("unverändert seit dem Versand" and the like).
    QString chosenState() const { return m_chosenState; }

    // What the file at path holds against the SHA-256 sent: "unverändert seit dem Versand", "seit dem Versand
    // geändert", "nicht mehr vorhanden" or "nicht lesbar".
    static QString fileState(const QString& path, const QString& sha256);

private:
    void choose(int row);

    QTableWidget* m_table;
    QLabel* m_message;
    QList<SendLogEntry> m_entries; // newest first, as the rows
    QStringList m_states;
    QString m_chosen;
    QString m_chosenState;
};
