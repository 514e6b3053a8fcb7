#include "app/QtPrompts.h"

#include "app/LocaleFileModel.h"
#include "app/MessageLayout.h"
#include "app/PrintProgressDialog.h"
#include "app/ufrmInfo.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

const QStringList fileFilters{QStringLiteral("Anfragen (*.xml)"), QStringLiteral("Alle (*.*)")};
const QString sheetRangeNote = QStringLiteral("Bereich: Formblätter 1 bis 7; Auswahl = aktuelles Formblatt");

std::optional<QString> runFileDialog(QFileDialog& dialog, const QString& fileName, const QString& folder)
{
    // Without a system locale Qt would show sizes and dates in English.
    if (QLocale() != QLocale::system()) {
        dialog.setProxyModel(new LocaleFileModel(&dialog));
    }
    dialog.setNameFilters(fileFilters);
    dialog.selectNameFilter(fileFilters.first());
    if (!fileName.isEmpty()) {
        dialog.selectFile(fileName);
    } else if (!folder.isEmpty()) {
        dialog.setDirectory(folder);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().first();
}

} // namespace

bool QtPrompts::confirm(const QString& text)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Bestätigen"), text, QMessageBox::NoButton, m_parent);
    QPushButton* ja = box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
    QPushButton* nein = box.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
    box.setDefaultButton(ja);
    box.setEscapeButton(nein);
    box.exec();
    return box.clickedButton() == ja;
}

void QtPrompts::error(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Fehler"), QString(), QMessageBox::NoButton, m_parent);
    setMessageText(box, text);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

Prompts::SaveChoice QtPrompts::askToSave(const QString& text)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Bestätigen"), text, QMessageBox::NoButton, m_parent);
    QPushButton* save = box.addButton(QStringLiteral("&Speichern"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QStringLiteral("&Verwerfen"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
    // Enter keeps the input; only a deliberate choice gives it up.
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save) {
        return SaveChoice::Save;
    }
    return box.clickedButton() == discard ? SaveChoice::Discard : SaveChoice::Cancel;
}

void QtPrompts::savedIncomplete(const QString& text)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Anfrage gespeichert"), QString(), QMessageBox::NoButton,
                    m_parent);
    setMessageText(box, text);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

RecoveryChoice QtPrompts::offerRecovery(const QString& text)
{
    // The copy is offered while the window starts: the window shows first, so that the box sits on it.
    if (m_parent && !m_parent->isVisible()) {
        m_parent->show();
    }
    QMessageBox box(QMessageBox::Question, QStringLiteral("Anfrage wiederherstellen"), QString(), QMessageBox::NoButton,
                    m_parent);
    setMessageText(box, text);
    QPushButton* restore = box.addButton(QStringLiteral("&Wiederherstellen"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QStringLiteral("&Verwerfen"), QMessageBox::DestructiveRole);
    box.setDefaultButton(restore);
    // Esc and the close box leave the copy for the next start. The box lets them close it only through a button of
    // its own, which needs no place on screen.
    QPushButton* keep = box.addButton(QMessageBox::Cancel);
    keep->hide();
    box.setEscapeButton(keep);
    box.exec();
    if (box.clickedButton() == restore) {
        return RecoveryChoice::Restore;
    }
    return box.clickedButton() == discard ? RecoveryChoice::Discard : RecoveryChoice::Keep;
}

std::optional<QString> QtPrompts::openFileName(const QString& lastName, const QString& folder)
{
    QFileDialog dialog(m_parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // The reader reports a missing file itself, so the dialog hands back whatever name was typed.
    dialog.setFileMode(QFileDialog::AnyFile);
    return runFileDialog(dialog, lastName, folder);
}

std::optional<QString> QtPrompts::saveFileName(const QString& fileName, const QString& folder)
{
    QFileDialog dialog(m_parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("xml"));
    // The save command asks about overwriting itself.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    return runFileDialog(dialog, fileName, folder);
}

bool QtPrompts::printerSetup(QPrinter& printer)
{
    QPrintDialog dialog(&printer, m_parent);
    dialog.setWindowTitle(QStringLiteral("Druckereinrichtung"));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    // The setup only chooses the printer and its settings; Qt's print dialog would confirm with "Drucken".
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) {
            ok->setText(QStringLiteral("OK"));
        }
    }
    return dialog.exec() == QDialog::Accepted;
}

bool QtPrompts::printDialog(QPrinter& printer, const QString& pdfFileName)
{
    QPrintDialog dialog(&printer, m_parent);
    // Every sheet can be chosen, the last one too; until a range was chosen, the range offered is all of them.
    dialog.setMinMax(1, 7);
    if (printer.fromPage() == 0) {
        dialog.setFromTo(1, 7);
    }
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintSelection |
                      QAbstractPrintDialog::PrintToFile);
    // Qt's own dialog counts pages, and the range counts sheets: the line above it says so. Its file name would be
    // the name of the last print job in the home folder; the inquiry's own name in its folder is the one to keep it
    // by. The native dialog of Windows has neither widget, and stays as it is.
    if (auto* layout = qobject_cast<QBoxLayout*>(dialog.layout())) {
        auto* range = new QLabel(sheetRangeNote, &dialog);
        range->setObjectName(QStringLiteral("lblBereich"));
        layout->insertWidget(0, range);
    }
    if (auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"))) {
        file->setText(QDir::toNativeSeparators(pdfFileName));
    }
    return dialog.exec() == QDialog::Accepted;
}

namespace {

// Gives memory that was freed back to the system. glibc keeps the freed heap of a large job (the hundreds of
// megabytes of a long preview's pictures) for reuse rather than return it.
void returnFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace

void QtPrompts::printPreview(QPrinter& printer, const std::function<bool(QPrinter&)>& paint)
{
    {
        QPrintPreviewDialog dialog(&printer, m_parent);
        bool cancelled = false;
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* target) {
            if (!paint(*target)) {
                cancelled = true;
                dialog.reject();
            }
        });
        // The first pages are painted as the dialog is shown: a job cancelled then leaves no preview to wait for.
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        if (!cancelled) {
            dialog.exec();
        }
        // The printer keeps the pictures of the last preview until its next one: a blank one takes their place.
        QObject::disconnect(&dialog, &QPrintPreviewDialog::paintRequested, nullptr, nullptr);
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                         [](QPrinter* target) { QPainter(target).end(); });
        if (auto* preview = dialog.findChild<QPrintPreviewWidget*>()) {
            preview->updatePreview();
        }
    }
    returnFreedMemory();
}

std::unique_ptr<JobProgress> QtPrompts::printProgress(const QString& caption)
{
    return std::make_unique<PrintProgressDialog>(m_parent, caption);
}

void QtPrompts::info(const QString& caption)
{
    TfrmInfo dialog(m_parent);
    dialog.setWindowTitle(caption);
    dialog.exec();
}

Prompts::PatientDataChoice QtPrompts::askAboutPatientData(const QString& text, const QString& proceed)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Patientendaten"),
                    QStringLiteral("Die Anfrage enthält vielleicht Patientendaten"), QMessageBox::NoButton, m_parent);
    box.setInformativeText(text);
    QPushButton* show = box.addButton(QStringLiteral("&Anzeigen"), QMessageBox::ActionRole);
    QPushButton* go = box.addButton(proceed, QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
    box.setDefaultButton(show);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == show) {
        return PatientDataChoice::Show;
    }
    return box.clickedButton() == go ? PatientDataChoice::Proceed : PatientDataChoice::Cancel;
}
