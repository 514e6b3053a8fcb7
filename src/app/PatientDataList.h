#pragma once

#include "privacy/PrivacyFinding.h"

#include <QDialog>

#include <functional>

class QLabel;
class QTreeWidget;

// Extras › "Auf Patientendaten prüfen": every place of the free texts that may be patient data, with its sheet,
// field, kind and the words around it. A double click or Enter on a place goes there. The list stays open beside
// the window while the user edits, and is filled again each time it is shown.
class PatientDataList : public QDialog
{
    Q_OBJECT

public:
    // goTo shows the field and selects the finding's text.
    PatientDataList(std::function<void(const PrivacyFinding&)> goTo, QWidget* parent = nullptr);

    // Fills the list with the findings of the inquiry's texts (texts: the field's text, for the words around).
    void setFindings(const QList<PrivacyFinding>& findings, const std::function<QString(Field)>& texts);
    int count() const;
    QTreeWidget* tree() const { return m_tree; }

    // The field's name in the list: "Problembeschreibung", "Dokumente per Post".
    static QString fieldCaption(Field field);
    // The words around a finding on one line, the finding between » and «.
    static QString context(const QString& text, const PrivacyFinding& finding);

private:
    std::function<void(const PrivacyFinding&)> m_goTo;
    QList<PrivacyFinding> m_findings;
    QLabel* m_heading;
    QTreeWidget* m_tree;
};
