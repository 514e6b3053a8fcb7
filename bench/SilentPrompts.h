#pragma once

#include "app/Prompts.h"

// Prompts that answer No and Cancel to everything, and keep recovery copies, for benchmarks.
class SilentPrompts : public Prompts
{
public:
    void setParentWindow(QWidget*) override {}
    bool confirm(const QString&) override { return false; }
    void error(const QString&) override {}
    SaveChoice askToSave(const QString&) override { return SaveChoice::Cancel; }
    void savedIncomplete(const QString&) override {}
    bool confirmOverwrite(const QString&) override { return false; }
    ChangedChoice askOverwriteChanged(const QString&) override { return ChangedChoice::Keep; }
    LockedChoice askOpenLocked(const QString&) override { return LockedChoice::Cancel; }
    RecoveryChoice offerRecovery(const QString&) override { return RecoveryChoice::Keep; }
    std::optional<QString> openFileName(const QString&, const QString&) override { return std::nullopt; }
    std::optional<QString> saveFileName(const QString&, const QString&) override { return std::nullopt; }
    std::optional<QString> pdfSaveFileName(const QString&) override { return std::nullopt; }
    bool printerSetup(QPrinter&) override { return false; }
    bool printDialog(QPrinter&, const QString&) override { return false; }
    bool printPreview(const PreviewDocument&) override { return false; }
    std::unique_ptr<JobProgress> printProgress(const QString&) override
    {
        struct Unseen : JobProgress
        {
            bool pageBegins(int, int) override { return true; }
        };
        return std::make_unique<Unseen>();
    }
    void info(const QString&) override {}
    PatientDataChoice askAboutPatientData(const QString&, const QString&) override { return PatientDataChoice::Cancel; }
};
