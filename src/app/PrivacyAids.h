#pragma once

#include "privacy/PrivacyFinding.h"

#include <QObject>

#include <functional>

class AnfrageNotebook;
class PatientDataList;
class PatientDataMarks;
class Prompts;
class QMenu;
class QWidget;

// The patient-data check in the window: the marks in the memos, the list under Extras, the question before the
// inquiry is sent or printed, and the list shown once when the user confirms the anonymisation on sheet 7 while
// places are open. It only warns: it changes no text.
class PrivacyAids : public QObject
{
    Q_OBJECT

public:
    enum class Leaving { Send, Print };

    PrivacyAids(AnfrageNotebook& notebook, Prompts& prompts, QWidget* window);

    // Extras › "Auf Patientendaten prüfen".
    void addCommand(QMenu& extras);

    // Before the inquiry leaves the house: with places of high or medium weight, asks whether to show them, go on
    // or stop. True when it may go on.
    bool clearToLeave(Leaving leaving);

    // Fills the list and shows it beside the window.
    void showList();
    // Shows the field of the finding and selects its text.
    void goTo(const PrivacyFinding& finding);

    PatientDataMarks& marks() { return *m_marks; }
    PatientDataList* list() const { return m_list; }

    // The lines of the question: "- 2. Problembeschreibung, Zeile 2: Name „Erika Mustermann“", at most 12.
    static QString questionText(const QList<PrivacyFinding>& findings, const std::function<QString(Field)>& texts);

private:
    AnfrageNotebook& m_notebook;
    Prompts& m_prompts;
    QWidget* m_window;
    PatientDataMarks* m_marks;
    PatientDataList* m_list = nullptr;
    bool m_shownOnAssurance = false;
};
