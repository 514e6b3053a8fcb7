// Form vocabulary: TfrmLumora, its handlers and steps (Neu1Click ... Druckvorschau1Click, FormCreate,
// BuildRequiredFieldLists, OpenCommandLineFile, CheckRequiredFields, anfrageChanged), bGeaendert, sDateiname,
// pcAnfrage.
#pragma once

#include "app/RecentFiles.h"
#include "inquiry/RequiredFieldLists.h"
#include "print/PrintProgress.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class AnfrageNotebook;
class MailSending;
class Prompts;
class QAction;
class QKeySequence;
class QPrinter;
class RecentFilesMenu;
class RecoveryAutosave;
class RecoveryStore;
class WritingAids;
class PrivacyAids;

// The main window: menu, title, the modified flag, the current file, the required-field lists and the commands.
// Every menu command runs inside one guard that shows an error's message in the error box; the window then runs on
// in whatever state the command reached. The recent files, the folder of the file dialogs and the window's place on
// the screen are kept in the settings across starts.
class TfrmLumora : public QMainWindow
{
    Q_OBJECT

public:
    // Runs the start sequence; arguments are the program's command line (the program name first).
    TfrmLumora(Prompts& prompts, const QStringList& arguments, QWidget* parent = nullptr);
    ~TfrmLumora() override;

    AnfrageNotebook* pcAnfrage() const { return m_pcAnfrage; }
    bool modified() const { return bGeaendert; }
    QString fileName() const { return sDateiname; }
    const RequiredFieldLists& requiredFieldLists() const { return m_requiredFieldLists; }
    WritingAids* writingAids() const { return m_writingAids; }
    PrivacyAids* privacyAids() const { return m_privacyAids; }
    MailSending* mailSending() const { return m_mailSending; }

    void anfrageChanged();

    void Neu1Click();
    // A new inquiry without a file that keeps the sender's details of sheet 1 and empties the other sheets.
    void NeueAnfragemitdiesenStammdaten1Click();
    void ffnen1Click();
    // Opens a file of the menu "Zuletzt geöffnet"; one that is gone leaves the menu with a message.
    void openRecentFile(const QString& fileName);
    void Speichern1Click();
    void Speichernunter1Click();
    // Hands the saved inquiry to the mail program as the attachment of a new e-mail to the institute.
    void PerEMailsenden1Click();
    void Beenden1Click();
    void Info2Click();
    void Druckereinrichtung1Click();
    void Drucken1Click();
    void Druckvorschau1Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void BuildRequiredFieldLists();
    void OpenCommandLineFile();
    void CheckRequiredFields();
    void openInquiry(const QString& fileName);
    bool readInquiry(QString fileName); // a copy: the start-up open passes sDateiname, which it clears
    bool handleFileDrop(QEvent* event);
    void createMenu();
    QAction* addCommand(QMenu* menu, const char* objectName, const QString& caption, void (TfrmLumora::*handler)(),
                        const QKeySequence& keys);
    // Runs command, showing an error's message in the error box; whether it ended without one.
    bool guarded(const std::function<void()>& command);
    bool confirmDiscard();
    // Save and Save as: whether the inquiry was written; false when a dialog was cancelled. A failed write throws.
    bool saveInquiry();
    bool saveInquiryAs();
    void writeInquiry();
    void clearModified();
    void setModified(bool modified);
    void restoreRecoveryCopy();
    void setTitleWithFile();
    QPrinter& printer();
    // Runs a print job under a progress dialog with the caption; false when the user cancelled it. While it runs,
    // every command is refused and the window stays open.
    bool runPrintJob(const QString& caption, const std::function<void(const PrintProgress&)>& job);
    void restoreWindowGeometry();

    Prompts& m_prompts;
    QStringList m_arguments;
    QString m_lastOpenName; // what oDlgAnfrage shows when it opens
    AnfrageNotebook* m_pcAnfrage = nullptr;
    std::unique_ptr<QPrinter> m_printer; // created on first use: looking up printers is slow
    std::unique_ptr<RecoveryStore> m_recoveryStore;
    RecoveryAutosave* m_recoveryAutosave = nullptr;
    bool m_offeringRecovery = false; // the fields show copies offered for recovery
    bool m_printJobRunning = false;
    RecentFiles m_recentFiles;
    RecentFilesMenu* m_recentFilesMenu = nullptr;

    bool bGeaendert = false;
    QString sDateiname;
    RequiredFieldLists m_requiredFieldLists; // slPflichtStamm, slPflichtFreitext, slPflichtRelevanz

    // The menu "Extras": spell checking, marks of missing input.
    WritingAids* m_writingAids = nullptr;
    PrivacyAids* m_privacyAids = nullptr;
    MailSending* m_mailSending = nullptr;
};
