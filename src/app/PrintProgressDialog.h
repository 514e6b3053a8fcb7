#pragma once

#include "app/Prompts.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

class QProgressDialog;
class QWidget;

// The progress of a print job as a modal dialog with "Abbrechen". A short job shows nothing: the dialog appears
// only once the job has run for about a second. From then on the window answers between pages, so that the user
// can cancel; being modal, the dialog keeps every other command away until the job is over.
class PrintProgressDialog : public JobProgress
{
public:
    PrintProgressDialog(QWidget* parent, const QString& caption);
    ~PrintProgressDialog() override;

    bool pageBegins(int pageNo, int pageCount) override;

    // How long a job runs before its dialog appears.
    static constexpr int ShowAfterMs = 1000;

private:
    QPointer<QWidget> m_parent;
    QString m_caption;
    QElapsedTimer m_clock;
    QProgressDialog* m_dialog = nullptr;
};
