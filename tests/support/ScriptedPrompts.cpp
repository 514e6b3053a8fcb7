#include "ScriptedPrompts.h"

bool ScriptedPrompts::confirm(const QString& text)
{
    confirmations.append(text);
    events.append(QStringLiteral("confirm"));
    if (confirmAnswers.isEmpty()) {
        ++unanswered;
        return false;
    }
    return confirmAnswers.takeFirst();
}

void ScriptedPrompts::error(const QString& text)
{
    errors.append(text);
    events.append(QStringLiteral("error"));
}

Prompts::SaveChoice ScriptedPrompts::askToSave(const QString& text)
{
    saveQuestions.append(text);
    events.append(QStringLiteral("askToSave"));
    if (saveChoices.isEmpty()) {
        ++unanswered;
        return SaveChoice::Cancel;
    }
    return saveChoices.takeFirst();
}

void ScriptedPrompts::savedIncomplete(const QString& text)
{
    savedMessages.append(text);
    events.append(QStringLiteral("saved"));
}

RecoveryChoice ScriptedPrompts::offerRecovery(const QString& text)
{
    recoveryOffers.append(text);
    events.append(QStringLiteral("recovery"));
    if (recoveryAnswers.isEmpty()) {
        ++unanswered;
        return RecoveryChoice::Keep;
    }
    return recoveryAnswers.takeFirst();
}

std::optional<QString> ScriptedPrompts::openFileName(const QString& lastName, const QString& folder)
{
    openStarts.append(lastName);
    openFolders.append(folder);
    events.append(QStringLiteral("open"));
    if (openAnswers.isEmpty()) {
        ++unanswered;
        return std::nullopt;
    }
    return openAnswers.takeFirst();
}

std::optional<QString> ScriptedPrompts::saveFileName(const QString& fileName, const QString& folder)
{
    saveStarts.append(fileName);
    saveFolders.append(folder);
    events.append(QStringLiteral("save"));
    if (saveAnswers.isEmpty()) {
        ++unanswered;
        return std::nullopt;
    }
    return saveAnswers.takeFirst();
}

bool ScriptedPrompts::printerSetup(QPrinter&)
{
    events.append(QStringLiteral("setup"));
    if (printerSetupAnswers.isEmpty()) {
        ++unanswered;
        return false;
    }
    return printerSetupAnswers.takeFirst();
}

bool ScriptedPrompts::printDialog(QPrinter& printer, const QString& pdfFileName)
{
    events.append(QStringLiteral("print"));
    pdfFileNames.append(pdfFileName);
    if (printDialogAnswers.isEmpty()) {
        ++unanswered;
        return false;
    }
    return printDialogAnswers.takeFirst()(printer);
}

void ScriptedPrompts::printPreview(QPrinter& printer, const std::function<bool(QPrinter&)>& paint)
{
    events.append(QStringLiteral("preview"));
    ++previews;
    previewCancelled = !paint(printer);
}

std::unique_ptr<JobProgress> ScriptedPrompts::printProgress(const QString& caption)
{
    struct Recorded : JobProgress
    {
        explicit Recorded(ScriptedPrompts& prompts) : prompts(prompts) {}
        bool pageBegins(int pageNo, int pageCount) override
        {
            prompts.pageReports.append({pageNo, pageCount});
            if (prompts.whilePrinting) {
                prompts.whilePrinting();
            }
            return prompts.pageReports.size() != prompts.cancelAtReport;
        }
        ScriptedPrompts& prompts;
    };
    progressCaptions.append(caption);
    return std::make_unique<Recorded>(*this);
}

void ScriptedPrompts::info(const QString& caption)
{
    infoCaptions.append(caption);
    events.append(QStringLiteral("info"));
}

Prompts::PatientDataChoice ScriptedPrompts::askAboutPatientData(const QString& text, const QString& proceed)
{
    patientDataQuestions.append(proceed + u'\n' + text);
    events.append(QStringLiteral("patientData"));
    if (patientDataAnswers.isEmpty()) {
        ++unanswered;
        return PatientDataChoice::Cancel;
    }
    return patientDataAnswers.takeFirst();
}
