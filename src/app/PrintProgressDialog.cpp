#include "app/PrintProgressDialog.h"

#include <QApplication>
#include <QProgressDialog>

PrintProgressDialog::PrintProgressDialog(QWidget* parent, const QString& caption) : m_parent(parent), m_caption(caption)
{
    m_clock.start();
}

PrintProgressDialog::~PrintProgressDialog()
{
    delete m_dialog;
}

bool PrintProgressDialog::pageBegins(int pageNo, int pageCount)
{
    if (!m_dialog) {
        // Until the dialog is there, no event is handled: nothing can reach the window in the middle of a job.
        if (m_clock.elapsed() < ShowAfterMs) {
            return true;
        }
        // Over the preview, when the job fills one that is open, else over the window.
        QWidget* parent = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : m_parent.data();
        m_dialog = new QProgressDialog(parent);
        m_dialog->setWindowTitle(QStringLiteral("Drucken"));
        m_dialog->setCancelButtonText(QStringLiteral("Abbrechen"));
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->setMinimumDuration(0);
        m_dialog->setMinimumWidth(m_dialog->fontMetrics().averageCharWidth() * 45);
        m_dialog->show();
    }
    if (pageCount > 0) {
        m_dialog->setLabelText(m_caption + QStringLiteral("\nSeite %1 von %2").arg(pageNo).arg(pageCount));
        m_dialog->setRange(0, pageCount);
        m_dialog->setValue(pageNo - 1);
    } else {
        // The count is not known before the first pass is through: the bar only shows that work goes on.
        m_dialog->setLabelText(m_caption + QStringLiteral("\nSeiten werden gezählt: %1").arg(pageNo));
        m_dialog->setRange(0, 0);
    }
    QCoreApplication::processEvents();
    return !m_dialog->wasCanceled();
}
