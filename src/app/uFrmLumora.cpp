#include "app/uFrmLumora.h"

#include "app/PdfFileName.h"
#include "app/PrintDialogRange.h"
#include "app/PrivacyAids.h"
#include "app/Prompts.h"
#include "app/RecentFilesMenu.h"
#include "app/RecoveryAutosave.h"
#include "app/RecoveryOffer.h"
#include "app/RecoveryStore.h"
#include "app/WritingAids.h"
#include "check/CompletenessCheck.h"
#include "core/LumoraError.h"
#include "core/Settings.h"
#include "file/InquiryOpen.h"
#include "file/InquiryWriter.h"
#include "form/AnfrageNotebook.h"
#include "help/uFillAusfuellHinweis.h"
#include "inquiry/FieldRules.h"
#include "mail/MailSending.h"
#include "printer/PrintCommand.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPrinter>
#include <QScopeGuard>
#include <QStatusBar>

namespace {

const QString plainTitle = QStringLiteral("Anfragen an das Talvor");
const QString saveQuestion =
    QStringLiteral("Die Anfrage enthält nicht gespeicherte Eingaben. Sollen sie gespeichert werden?");
const QString savedHeading = QStringLiteral("Die Anfrage wurde gespeichert. Noch nicht ausgefüllt:");
const QString overwriteQuestion = QStringLiteral("Die Datei existiert schon. Soll sie überschrieben werden?");
const QString saveBeforeSending =
    QStringLiteral("Die Anfrage wird als gespeicherte Datei gesendet. Soll sie jetzt gespeichert werden?");
const QString geometryKey = QStringLiteral("Fenster/Geometrie");

// A title with the modified mark: Qt shows "*" in place of "[*]" while the window holds unsaved input. A "[*]" in
// the file's own name is doubled, so that it stays text.
QString markedTitle(const QString& title)
{
    return QString(title).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")) + QStringLiteral("[*]");
}

// The first local file among dropped URLs, or an empty string.
QString droppedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls()) {
        return {};
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            return url.toLocalFile();
        }
    }
    return {};
}

} // namespace

TfrmLumora::TfrmLumora(Prompts& prompts, const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent), m_prompts(prompts), m_arguments(arguments)
{
    m_prompts.setParentWindow(this);
    setObjectName(QStringLiteral("frmLumora"));
    // The sheets were laid out in Tahoma 8 point, the dialog font of the Windows PCs the program was made for; where
    // Tahoma is missing, fonts/StandInFonts puts a stand-in in its place.
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    m_pcAnfrage = new AnfrageNotebook(this);
    m_recoveryStore = std::make_unique<RecoveryStore>();
    m_recoveryAutosave = new RecoveryAutosave(
        *m_recoveryStore, [this] { return m_pcAnfrage->inquiry(); }, [this] { return sDateiname; }, this);
    connect(m_pcAnfrage, &AnfrageNotebook::anfrageChanged, this, &TfrmLumora::anfrageChanged);
    createMenu();
    setAcceptDrops(true);
    installEventFilter(this);
    for (QWidget* child : m_pcAnfrage->findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
    // The sheets' controls stand at fixed positions in a client area of 661 by 709 pixels, the size the forms were
    // designed at (96 dots per inch): the window opens at that size between its menu bar and its status bar, so
    // every field shows without scrolling, unless the user gave it another size and place last time.
    resize(661, 709 + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
    restoreWindowGeometry();
    guarded([this] { FormCreate(); });
}

TfrmLumora::~TfrmLumora() = default;

// Qt puts a window whose place lies off the screens it has now (a screen unplugged, a smaller one) back onto one.
void TfrmLumora::restoreWindowGeometry()
{
    const QByteArray geometry = lumoraSettings().value(geometryKey).toByteArray();
    if (!geometry.isEmpty()) {
        restoreGeometry(geometry);
    }
}

void TfrmLumora::FormCreate()
{
    BuildRequiredFieldLists();
    setWindowTitle(markedTitle(plainTitle));
    m_pcAnfrage->checkBox(Field::cbHintergrundKeinStreitfall)->setEnabled(true);
    setCentralWidget(m_pcAnfrage);
    m_pcAnfrage->ResetFields();
    FillAusfuellHinweis(m_pcAnfrage->richEdit());
    clearModified();
    m_pcAnfrage->setCurrentIndex(1);
    m_pcAnfrage->edit(Field::edStammInstitution)->setFocus();
    guarded([this] { restoreRecoveryCopy(); });
    OpenCommandLineFile();
}

// What a program that ended without saving left behind is offered before the command-line file is opened. The
// restored inquiry is unsaved input bound to the file it had; it is in its copy already.
void TfrmLumora::restoreRecoveryCopy()
{
    // The offer reads each copy into the fields to say what it holds. Until one is restored none of that is the
    // user's input: nothing is modified, and no copy of it is written while a question waits.
    m_offeringRecovery = true;
    const auto offered = qScopeGuard([this] { m_offeringRecovery = false; });
    const std::optional<RecoveryCopy> copy = offerRecoveryCopy(*m_recoveryStore, m_prompts, *m_pcAnfrage);
    if (!copy) {
        return;
    }
    sDateiname = copy->boundFileName;
    setModified(true);
    if (!sDateiname.isEmpty()) {
        setTitleWithFile();
    }
}

void TfrmLumora::BuildRequiredFieldLists()
{
    ::BuildRequiredFieldLists(m_requiredFieldLists);
}

void TfrmLumora::createMenu()
{
    QMenu* datei = menuBar()->addMenu(QStringLiteral("&Datei"));
    datei->setObjectName(QStringLiteral("Datei1"));
    // The keys every desktop program has for these commands, the same on every system.
    addCommand(datei, "Neu1", QStringLiteral("&Neu"), &TfrmLumora::Neu1Click, QKeySequence(Qt::CTRL | Qt::Key_N));
    addCommand(datei, "NeueAnfragemitdiesenStammdaten1", QStringLiteral("Neue Anfrage mit diesen S&tammdaten"),
               &TfrmLumora::NeueAnfragemitdiesenStammdaten1Click, {});
    addCommand(datei, "ffnen1", QStringLiteral("Ö&ffnen..."), &TfrmLumora::ffnen1Click,
               QKeySequence(Qt::CTRL | Qt::Key_O));
    m_recentFilesMenu = new RecentFilesMenu(*datei, m_recentFiles, [this](const QString& fileName) {
        guarded([this, &fileName] { openRecentFile(fileName); });
    });
    datei->addMenu(m_recentFilesMenu->menu());
    addCommand(datei, "Speichern1", QStringLiteral("&Speichern"), &TfrmLumora::Speichern1Click,
               QKeySequence(Qt::CTRL | Qt::Key_S));
    addCommand(datei, "Speichernunter1", QStringLiteral("Speichern &unter..."), &TfrmLumora::Speichernunter1Click,
               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    QAction* send = addCommand(datei, "PerEMailsenden1", QStringLiteral("Per E-&Mail senden…"),
                               &TfrmLumora::PerEMailsenden1Click, {});
    m_mailSending = new MailSending(*send, *statusBar(), this);
    datei->addSeparator()->setObjectName(QStringLiteral("N2"));
    addCommand(datei, "Drucken1", QStringLiteral("&Drucken..."), &TfrmLumora::Drucken1Click,
               QKeySequence(Qt::CTRL | Qt::Key_P));
    addCommand(datei, "Druckvorschau1", QStringLiteral("Druck&vorschau..."), &TfrmLumora::Druckvorschau1Click, {});
    addCommand(datei, "Druckereinrichtung1", QStringLiteral("Drucker&einrichtung..."),
               &TfrmLumora::Druckereinrichtung1Click, {});
    datei->addSeparator()->setObjectName(QStringLiteral("N1"));
    addCommand(datei, "Beenden1", QStringLiteral("&Beenden"), &TfrmLumora::Beenden1Click, {});

    m_writingAids = new WritingAids(
        *m_pcAnfrage, m_requiredFieldLists, [this](const QString& message) { m_prompts.error(message); }, this);
    QMenu* extras = m_writingAids->createMenu(this);
    m_privacyAids = new PrivacyAids(*m_pcAnfrage, m_prompts, this);
    m_privacyAids->addCommand(*extras);
    m_mailSending->addSettingsCommand(*extras);
    menuBar()->addMenu(extras);

    QMenu* hilfe = menuBar()->addMenu(QStringLiteral("&Info"));
    hilfe->setObjectName(QStringLiteral("Hilfe2"));
    addCommand(hilfe, "Info2", QStringLiteral("In&fo..."), &TfrmLumora::Info2Click, {});
}

QAction* TfrmLumora::addCommand(QMenu* menu, const char* objectName, const QString& caption,
                                void (TfrmLumora::*handler)(), const QKeySequence& keys)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(objectName));
    action->setShortcut(keys);
    connect(action, &QAction::triggered, this, [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    return action;
}

bool TfrmLumora::guarded(const std::function<void()>& command)
{
    // Between the pages of a job the window handles events: no command may change or print the inquiry then.
    if (m_printJobRunning) {
        return false;
    }
    try {
        command();
        return true;
    } catch (const LumoraError& error) {
        m_prompts.error(error.message());
    } catch (const std::exception& error) {
        m_prompts.error(QString::fromLocal8Bit(error.what()));
    }
    return false;
}

void TfrmLumora::anfrageChanged()
{
    if (m_offeringRecovery) {
        return;
    }
    setModified(true);
    m_recoveryAutosave->changed();
}

// Nothing is left unsaved, so nothing is left to recover.
void TfrmLumora::clearModified()
{
    setModified(false);
    m_recoveryAutosave->discard();
}

void TfrmLumora::setModified(bool modified)
{
    bGeaendert = modified;
    setWindowModified(modified);
}

// Whether the command that would give up unsaved input may go on. Saving lets it go on only once the inquiry is
// really written: a cancelled dialog or a failed save (its error shown) keeps the input where it is.
bool TfrmLumora::confirmDiscard()
{
    if (!bGeaendert) {
        return true;
    }
    switch (m_prompts.askToSave(saveQuestion)) {
    case Prompts::SaveChoice::Save: {
        bool saved = false;
        return guarded([this, &saved] { saved = saveInquiry(); }) && saved;
    }
    case Prompts::SaveChoice::Discard:
        return true;
    case Prompts::SaveChoice::Cancel:
        break;
    }
    return false;
}

// An inquiry without a file has the plain title: a colon with nothing behind it would look like a name cut off.
void TfrmLumora::setTitleWithFile()
{
    if (sDateiname.isEmpty()) {
        setWindowTitle(markedTitle(plainTitle));
        return;
    }
    setWindowTitle(markedTitle(plainTitle + QStringLiteral(" : ") + QFileInfo(sDateiname).fileName()));
}

QPrinter& TfrmLumora::printer()
{
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    }
    return *m_printer;
}

void TfrmLumora::Neu1Click()
{
    if (!confirmDiscard()) {
        return;
    }
    m_pcAnfrage->ResetFields();
    sDateiname.clear();
    clearModified();
    setTitleWithFile();
}

// The next inquiry of the same sender: sheet 1 stays as it is, every other sheet is emptied as New empties it, and
// the work goes on at the problem description.
void TfrmLumora::NeueAnfragemitdiesenStammdaten1Click()
{
    if (!confirmDiscard()) {
        return;
    }
    Inquiry next = m_pcAnfrage->inquiry();
    FieldRules(next).ResetSheets(2, 7);
    m_pcAnfrage->setInquiry(next);
    sDateiname.clear();
    clearModified();
    setTitleWithFile();
    m_pcAnfrage->setCurrentIndex(2);
    if (QWidget* first = m_pcAnfrage->firstField(2)) {
        first->setFocus();
    }
}

void TfrmLumora::ffnen1Click()
{
    if (!confirmDiscard()) {
        return;
    }
    const std::optional<QString> chosen = m_prompts.openFileName(m_lastOpenName, m_recentFiles.folder());
    if (!chosen) {
        return;
    }
    m_recentFiles.setFolder(QFileInfo(*chosen).absolutePath());
    m_lastOpenName = *chosen;
    openInquiry(*chosen);
}

// A file that is gone is not asked about: nothing of the inquiry shown is given up for it.
void TfrmLumora::openRecentFile(const QString& fileName)
{
    if (!QFileInfo(fileName).isFile()) {
        m_recentFiles.remove(fileName);
        m_prompts.error(QStringLiteral("Die Datei %1 gibt es nicht mehr. Sie wurde aus der Liste entfernt.")
                            .arg(QDir::toNativeSeparators(fileName)));
        return;
    }
    if (!confirmDiscard()) {
        return;
    }
    m_lastOpenName = fileName;
    openInquiry(fileName);
}

// A file that holds no inquiry does not become the current file, so that a later Save asks for a name instead of
// replacing it with an empty inquiry.
void TfrmLumora::openInquiry(const QString& fileName)
{
    readInquiry(fileName);
    setTitleWithFile();
    CheckRequiredFields();
}

// Opens fileName as every way of opening does and binds it when it held an inquiry; a file of a foreign format is
// refused with a message, and the command goes on as after a good read. Returns whether the file held an inquiry.
bool TfrmLumora::readInquiry(QString fileName)
{
    // The inquiry given up for this file is not kept for recovery either, also when the file fails to read.
    m_recoveryAutosave->discard();
    sDateiname.clear();
    bool held = false;
    QString foreign;
    m_pcAnfrage->changeInquiry([&fileName, &held, &foreign](Inquiry& inquiry) {
        held = openInquiryFile(inquiry, fileName, [&foreign](const QString& message) { foreign = message; });
    });
    // Shown over the emptied fields.
    if (!foreign.isEmpty()) {
        m_prompts.error(foreign);
    }
    if (held) {
        sDateiname = fileName;
        m_recentFiles.add(fileName);
    }
    clearModified();
    return held;
}

void TfrmLumora::Speichern1Click()
{
    saveInquiry();
}

void TfrmLumora::Speichernunter1Click()
{
    saveInquiryAs();
}

// The institute gets the file as it is on disk, so unsaved input is saved first; nothing is sent when that does not
// happen.
void TfrmLumora::PerEMailsenden1Click()
{
    if (!m_privacyAids->clearToLeave(PrivacyAids::Leaving::Send)) {
        return;
    }
    if ((bGeaendert || sDateiname.isEmpty()) && !(m_prompts.confirm(saveBeforeSending) && saveInquiry())) {
        return;
    }
    const Inquiry& inquiry = m_pcAnfrage->inquiry();
    m_mailSending->send(inquiry, sDateiname, missingLines(findMissing(inquiry, m_requiredFieldLists)));
}

bool TfrmLumora::saveInquiry()
{
    if (sDateiname.isEmpty()) {
        return saveInquiryAs();
    }
    writeInquiry();
    return true;
}

bool TfrmLumora::saveInquiryAs()
{
    const std::optional<QString> chosen = m_prompts.saveFileName(sDateiname, m_recentFiles.folder());
    if (!chosen) {
        return false;
    }
    m_recentFiles.setFolder(QFileInfo(*chosen).absolutePath());
    if (QFileInfo::exists(*chosen) && !m_prompts.confirm(overwriteQuestion)) {
        return false;
    }
    sDateiname = *chosen;
    writeInquiry();
    return true;
}

// The completeness message follows the save, so that it can say that the file is written: a draft is saved
// whatever it lacks, and the message only lists what is still to be filled in.
void TfrmLumora::writeInquiry()
{
    SaveInquiryFile(m_pcAnfrage->inquiry(), sDateiname);
    clearModified();
    setTitleWithFile();
    m_recentFiles.add(sDateiname);
    const QStringList missing = missingLines(findMissing(m_pcAnfrage->inquiry(), m_requiredFieldLists));
    if (!missing.isEmpty()) {
        m_prompts.savedIncomplete(savedHeading + QStringLiteral("\r\n") + FormatMissingList(missing));
    }
}

void TfrmLumora::OpenCommandLineFile()
{
    if (m_arguments.size() < 2) {
        return;
    }
    if (bGeaendert) {
        // A restored inquiry is given up for the command-line file only after the question Open asks.
        if (!confirmDiscard()) {
            return;
        }
        m_pcAnfrage->ResetFields();
        sDateiname.clear();
        clearModified();
        setWindowTitle(markedTitle(plainTitle));
    }
    sDateiname = m_arguments.at(1);
    if (sDateiname.isEmpty()) {
        return;
    }
    const QFileInfo file(sDateiname);
    if (!file.exists() || file.isDir()) {
        // sDateiname keeps the argument, so that a later Save creates that file without a dialog.
        m_prompts.error(QStringLiteral("Die angegebene Datei ") + sDateiname + QStringLiteral(" exisitiert nicht."));
        return;
    }
    // As after Open, a file that failed to read or held no inquiry is not bound: Save must not overwrite it. The
    // title names a file only once one is bound.
    if (readInquiry(sDateiname)) {
        setTitleWithFile();
    }
    CheckRequiredFields();
}

void TfrmLumora::CheckRequiredFields()
{
    const QString message = ::CheckRequiredFields(m_pcAnfrage->inquiry(), m_requiredFieldLists);
    if (!message.isEmpty()) {
        m_prompts.error(message);
    }
}

void TfrmLumora::Beenden1Click()
{
    close();
}

void TfrmLumora::Info2Click()
{
    m_prompts.info(QStringLiteral("Anfragen an das Talvor Info"));
}

void TfrmLumora::Druckereinrichtung1Click()
{
    m_prompts.printerSetup(printer());
}

void TfrmLumora::Drucken1Click()
{
    if (!m_privacyAids->clearToLeave(PrivacyAids::Leaving::Print)) {
        return;
    }
    CheckRequiredFields();
    if (!m_prompts.printDialog(printer(), suggestedPdfFileName(sDateiname, m_recentFiles.folder()))) {
        return;
    }
    statusBar()->clearMessage();
    const bool toFile = printsToPdfFile(printer());
    QString message;
    const bool printed = runPrintJob(
        toFile ? QStringLiteral("Die PDF-Datei wird geschrieben …") : QStringLiteral("Die Anfrage wird gedruckt …"),
        [this, &message](const PrintProgress& progress) {
            // A copy: nothing the window does between pages changes the job.
            const Inquiry form = m_pcAnfrage->inquiry();
            message = printOnPrinter(printer(), form, sheetRange(printer(), m_pcAnfrage->currentIndex()), progress);
        });
    if (!printed) {
        statusBar()->showMessage(PrintCancelled().message());
        return;
    }
    if (!message.isEmpty()) {
        m_prompts.error(message);
        return;
    }
    // A file leaves no sheet in a tray to show that the job is done.
    if (toFile) {
        statusBar()->showMessage(QStringLiteral("PDF gespeichert: ") +
                                 QDir::toNativeSeparators(printer().outputFileName()));
    }
}

// The preview shows the whole inquiry as the print command lays it out; printing from the preview prints what it
// shows. The preview paints from within its own event loop, so errors are shown there and go no further.
void TfrmLumora::Druckvorschau1Click()
{
    CheckRequiredFields();
    if (const QString message = checkSomethingToPrint(printer(), m_pcAnfrage->inquiry(), SheetRange{1, 7});
        !message.isEmpty()) {
        m_prompts.error(message);
        return;
    }
    m_prompts.printPreview(printer(), [this](QPrinter& target) {
        bool painted = true;
        guarded([this, &target, &painted] {
            painted = runPrintJob(QStringLiteral("Die Druckvorschau wird erstellt …"),
                                  [this, &target](const PrintProgress& progress) {
                                      const Inquiry form = m_pcAnfrage->inquiry();
                                      printOnPrinter(target, form, SheetRange{1, 7}, progress);
                                  });
        });
        return painted;
    });
}

bool TfrmLumora::runPrintJob(const QString& caption, const std::function<void(const PrintProgress&)>& job)
{
    m_printJobRunning = true;
    const auto done = qScopeGuard([this] { m_printJobRunning = false; });
    const std::unique_ptr<JobProgress> progress = m_prompts.printProgress(caption);
    try {
        job([&progress](int pageNo, int pageCount) { return progress->pageBegins(pageNo, pageCount); });
    } catch (const PrintCancelled&) {
        return false;
    }
    return true;
}

// A file dropped anywhere on the window opens as if it had been chosen in the open dialog. The fields would
// otherwise take the dropped file's address as text, so their drops are looked at first.
bool TfrmLumora::eventFilter(QObject* watched, QEvent* event)
{
    if (handleFileDrop(event)) {
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TfrmLumora::handleFileDrop(QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (droppedFile(drag->mimeData()).isEmpty()) {
            return false;
        }
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QString fileName = droppedFile(drop->mimeData());
        if (fileName.isEmpty()) {
            return false;
        }
        drop->acceptProposedAction();
        guarded([this, fileName] {
            if (confirmDiscard()) {
                m_lastOpenName = fileName;
                openInquiry(fileName);
            }
        });
        return true;
    }
    default:
        return false;
    }
}

void TfrmLumora::closeEvent(QCloseEvent* event)
{
    // A job in progress prints from this window's inquiry: it is cancelled in its own dialog, not by closing.
    if (m_printJobRunning) {
        event->ignore();
        return;
    }
    if (confirmDiscard()) {
        m_recoveryAutosave->discard();
        lumoraSettings().setValue(geometryKey, saveGeometry());
        event->accept();
    } else {
        event->ignore();
    }
}
