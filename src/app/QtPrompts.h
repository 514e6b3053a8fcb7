#pragma once

#include "app/Prompts.h"

class QWidget;

// The prompts as real modal dialogs, parented to the main window.
class QtPrompts : public Prompts
{
public:
    explicit QtPrompts(QWidget* parent = nullptr) : m_parent(parent) {}

    void setParentWindow(QWidget* window) override { m_parent = window; }

    bool confirm(const QString& text) override;
    void error(const QString& text) override;
    SaveChoice askToSave(const QString& text) override;
    void savedIncomplete(const QString& text) override;
    RecoveryChoice offerRecovery(const QString& text) override;
    std::optional<QString> openFileName(const QString& lastName, const QString& folder) override;
    std::optional<QString> saveFileName(const QString& fileName, const QString& folder) override;
    bool printerSetup(QPrinter& printer) override;
    bool printDialog(QPrinter& printer, const QString& pdfFileName) override;
    void printPreview(QPrinter& printer, const std::function<bool(QPrinter&)>& paint) override;
    std::unique_ptr<JobProgress> printProgress(const QString& caption) override;
    void info(const QString& caption) override;
    PatientDataChoice askAboutPatientData(const QString& text, const QString& proceed) override;

private:
    QWidget* m_parent;
};
