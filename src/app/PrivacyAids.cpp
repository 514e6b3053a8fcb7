#include "app/PrivacyAids.h"

#include "app/PatientDataList.h"
#include "app/Prompts.h"
#include "form/AnfrageNotebook.h"
#include "form/MemoEdit.h"
#include "form/PatientDataMarks.h"
#include "inquiry/Inquiry.h"
#include "privacy/PrivacyCheck.h"

#include <QCheckBox>
#include <QMenu>

namespace {

constexpr int questionLines = 12;

// The memo holds one character where the inquiry holds CR LF.
int documentPosition(const QString& text, qsizetype position)
{
    int pairs = 0;
    for (qsizetype i = 0; i + 1 < position && i + 1 < text.size(); ++i) {
        if (text[i] == u'\r' && text[i + 1] == u'\n') {
            ++pairs;
        }
    }
    return int(position - pairs);
}

} // namespace

PrivacyAids::PrivacyAids(AnfrageNotebook& notebook, Prompts& prompts, QWidget* window)
    : QObject(window), m_notebook(notebook), m_prompts(prompts), m_window(window),
      m_marks(new PatientDataMarks(notebook, this))
{
    // Confirming the anonymisation while places are open shows them, once: clicked is the user's, never a file's.
    if (QCheckBox* assurance = notebook.checkBox(Field::cbDokumenteAnonymisiert)) {
        connect(assurance, &QCheckBox::clicked, this, [this](bool checked) {
            if (checked && !m_shownOnAssurance && !m_marks->findings().isEmpty()) {
                m_shownOnAssurance = true;
                showList();
            }
        });
    }
}

void PrivacyAids::addCommand(QMenu& extras)
{
    QAction* action = extras.addAction(QStringLiteral("Auf &Patientendaten prüfen"));
    action->setObjectName(QStringLiteral("AufPatientendatenpruefen1"));
    connect(action, &QAction::triggered, this, &PrivacyAids::showList);
}

QString PrivacyAids::questionText(const QList<PrivacyFinding>& findings, const std::function<QString(Field)>& texts)
{
    QStringList lines;
    for (const PrivacyFinding& finding : findings) {
        if (lines.size() == questionLines) {
            lines << QStringLiteral("- … und %1 weitere Stellen").arg(findings.size() - questionLines);
            break;
        }
        QString found = finding.text;
        found.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        lines << QStringLiteral("- %1, Zeile %2: %3 „%4“")
                     .arg(privacyFieldCaption(finding.field))
                     .arg(lineAt(texts(finding.field), finding.position))
                     .arg(privacyCategoryCaption(finding.category), found);
    }
    return lines.join(u'\n') + QStringLiteral("\n\nPrüfen Sie diese Stellen, bevor die Anfrage das Haus verlässt.");
}

bool PrivacyAids::clearToLeave(Leaving leaving)
{
    QList<PrivacyFinding> findings = m_marks->findings();
    findings.removeIf([](const PrivacyFinding& finding) { return finding.severity == PrivacySeverity::Low; });
    if (findings.isEmpty()) {
        return true;
    }
    const Inquiry& inquiry = m_notebook.inquiry();
    const auto texts = [&inquiry](Field field) { return inquiry.text(field); };
    const QString proceed =
        leaving == Leaving::Send ? QStringLiteral("Trotzdem &senden") : QStringLiteral("Trotzdem &drucken");
    switch (m_prompts.askAboutPatientData(questionText(findings, texts), proceed)) {
    case Prompts::PatientDataChoice::Proceed:
        return true;
    case Prompts::PatientDataChoice::Show:
        showList();
        return false;
    case Prompts::PatientDataChoice::Cancel:
        return false;
    }
    return false;
}

void PrivacyAids::showList()
{
    if (!m_list) {
        m_list = new PatientDataList([this](const PrivacyFinding& finding) { goTo(finding); }, m_window);
    }
    const Inquiry& inquiry = m_notebook.inquiry();
    m_list->setFindings(m_marks->findings(), [&inquiry](Field field) { return inquiry.text(field); });
    m_list->show();
    m_list->raise();
    m_list->activateWindow();
}

void PrivacyAids::goTo(const PrivacyFinding& finding)
{
    MemoEdit* memo = m_notebook.memo(finding.field);
    if (!memo) {
        return;
    }
    m_notebook.setCurrentIndex(fieldDef(finding.field).sheet);
    const QString& text = m_notebook.inquiry().text(finding.field);
    QTextCursor cursor(memo->document());
    cursor.setPosition(documentPosition(text, finding.position));
    cursor.setPosition(documentPosition(text, finding.position + finding.size), QTextCursor::KeepAnchor);
    memo->setTextCursor(cursor);
    memo->ensureCursorVisible();
    m_window->activateWindow();
    memo->setFocus(Qt::OtherFocusReason);
}
