#pragma once

#include "app/Prompts.h"

#include <QList>
#include <QPair>
#include <QStringList>

// Prompts with answers given in advance, for tests. Every question and message is recorded; a question that
// has no scripted answer left is answered No / Abbrechen / Cancel and counted in unanswered.
class ScriptedPrompts : public Prompts
{
public:
    QList<bool> confirmAnswers;
    QList<SaveChoice> saveChoices; // answers to the question before unsaved input is given up
    QList<RecoveryChoice> recoveryAnswers;
    QList<std::optional<QString>> openAnswers;
    QList<std::optional<QString>> saveAnswers;
    QList<bool> printerSetupAnswers;
    // Each answer may set the range on the printer; returns whether the dialog was confirmed.
    QList<std::function<bool(QPrinter&)>> printDialogAnswers;
    // Unanswered: Abbrechen, as Esc.
    QList<PatientDataChoice> patientDataAnswers;

    QStringList confirmations;  // texts of the confirmation boxes shown
    QStringList errors;         // texts of the error boxes shown
    QStringList saveQuestions;  // texts of the questions before unsaved input is given up
    QStringList savedMessages;  // texts of the "Anfrage gespeichert" boxes shown
    QStringList recoveryOffers; // texts of the recovery offers shown
    QStringList openStarts;     // the file names the open dialogs started with
    QStringList openFolders;    // the folders they started in when they had no name
    QStringList saveStarts;     // the file names the save dialogs started with
    QStringList saveFolders;    // the folders they started in when they had no name
    QStringList pdfFileNames;   // the PDF files the print dialogs suggested
    QStringList infoCaptions;   // the captions the Info dialog was shown under
    // The proceed button and the places listed by each question about patient data.
    QStringList patientDataQuestions;
    QWidget* parentWindow = nullptr;
    // every prompt in order: "confirm", "error", "askToSave", "saved", "recovery", "open", "save", "setup", "print",
    // "info", ...
    QStringList events;
    int unanswered = 0;
    int previews = 0;
    bool previewCancelled = false;
    QStringList progressCaptions;       // the captions of the progress of every print job, in order
    QList<QPair<int, int>> pageReports; // page number and page count of every page reported, of every job
    int cancelAtReport = 0;
    // Run at every page reported, before the answer: a test acts there as a user would while the job runs.
    std::function<void()> whilePrinting;

    void setParentWindow(QWidget* window) override { parentWindow = window; }
    bool confirm(const QString& text) override;
    void error(const QString& text) override;
    SaveChoice askToSave(const QString& text) override;
    void savedIncomplete(const QString& text) override;
    // Unanswered, the copy is kept, as Esc does.
    RecoveryChoice offerRecovery(const QString& text) override;
    std::optional<QString> openFileName(const QString& lastName, const QString& folder) override;
    std::optional<QString> saveFileName(const QString& fileName, const QString& folder) override;
    bool printerSetup(QPrinter& printer) override;
    bool printDialog(QPrinter& printer, const QString& pdfFileName) override;
    // Paints once; previewCancelled tells whether the paint was cancelled and the preview closed.
    void printPreview(QPrinter& printer, const std::function<bool(QPrinter&)>& paint) override;
    // Records every page reported, and cancels at the report cancelAtReport (counted from 1; 0: never).
    std::unique_ptr<JobProgress> printProgress(const QString& caption) override;
    void info(const QString& caption) override;
    PatientDataChoice askAboutPatientData(const QString& text, const QString& proceed) override;
};
