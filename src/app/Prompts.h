// Form vocabulary: the dialogs named in the comments (oDlgAnfrage, sDlgAnfrage, psupdlg, prtdlg).
#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QPrinter;
class QWidget;

// The answers to the offer of a recovery copy.
enum class RecoveryChoice {
    Restore, // "Wiederherstellen"
    Discard, // "Verwerfen": the copy is deleted
    Keep,    // Esc or the close box: the copy stays for the next start
};

// What the user sees of one print job while it runs; it goes away when destroyed.
class JobProgress
{
public:
    virtual ~JobProgress() = default;
    // A page begins (pageCount 0 while the pages are counted); false once the user has cancelled the job.
    virtual bool pageBegins(int pageNo, int pageCount) = 0;
};

// Every modal interaction of the program: the confirmation and error boxes, the file dialogs, the print dialogs.
// The window talks only to this interface; QtPrompts shows real dialogs, tests hand in scripted answers.
class Prompts
{
public:
    virtual ~Prompts() = default;

    // The window the boxes and dialogs belong to. The main window names itself before its start sequence runs, so
    // that a message of the start (a recovery copy offered, a file that cannot be read) is already its child.
    virtual void setParentWindow(QWidget* window) = 0;

    // "Bestätigen" with "&Ja" (default) and "&Nein" (Esc); true only for Ja.
    virtual bool confirm(const QString& text) = 0;
    // "Fehler" with one "OK".
    virtual void error(const QString& text) = 0;
    // The offer of a recovery copy: "&Wiederherstellen" (default) and "&Verwerfen"; Esc keeps the copy.
    virtual RecoveryChoice offerRecovery(const QString& text) = 0;

    // What to do with unsaved input that a command would give up.
    enum class SaveChoice { Save, Discard, Cancel };
    // "Bestätigen" with "&Speichern" (default), "&Verwerfen" and "Abbrechen" (Esc and the close box).
    virtual SaveChoice askToSave(const QString& text) = 0;
    // "Anfrage gespeichert", a warning with one "OK": the inquiry is written, but not yet complete.
    virtual void savedIncomplete(const QString& text) = 0;

    // oDlgAnfrage: starts at lastName, or in folder while there is none; the chosen full path, or nullopt when
    // cancelled.
    virtual std::optional<QString> openFileName(const QString& lastName, const QString& folder) = 0;
    // sDlgAnfrage: starts at fileName, or in folder while there is none; default extension "xml", asks nothing about
    // overwriting.
    virtual std::optional<QString> saveFileName(const QString& fileName, const QString& folder) = 0;

    // psupdlg on the window's printer; true when confirmed (the printer then holds the new choice).
    virtual bool printerSetup(QPrinter& printer) = 0;
    // prtdlg: sheets 1 to 7 as page numbers, page range and selection offered, settings kept on the printer; printing
    // to a file suggests pdfFileName. True when confirmed; the printer then holds the chosen printer, range and pages.
    virtual bool printDialog(QPrinter& printer, const QString& pdfFileName) = 0;
    // A preview of the job that paint draws on the printer it is given; paint returns false when the user cancelled
    // it, and the preview then closes. Once closed, the pages it showed are freed.
    virtual void printPreview(QPrinter& printer, const std::function<bool(QPrinter&)>& paint) = 0;
    // The progress of a print job, under the caption: a dialog with "Abbrechen" once the job has run for a second.
    virtual std::unique_ptr<JobProgress> printProgress(const QString& caption) = 0;

    // The Info dialog (TfrmInfo) under the caption, until the user closes it.
    virtual void info(const QString& caption) = 0;

    // What to do before an inquiry that may hold patient data leaves the house.
    enum class PatientDataChoice { Show, Proceed, Cancel };
    // "Die Anfrage enthält vielleicht Patientendaten" over the places in text, with "&Anzeigen" (default), proceed
    // ("Trotzdem &senden", "Trotzdem &drucken") and "Abbrechen" (Esc and the close box).
    virtual PatientDataChoice askAboutPatientData(const QString& text, const QString& proceed) = 0;
};
