#include "PdfText.h"
#include "ScriptedPrompts.h"

#include "app/PdfFileName.h"
#include "app/PrintProgressDialog.h"
#include "app/RecentFiles.h"
#include "app/uFrmLumora.h"
#include "form/AnfrageNotebook.h"
#include "form/FieldAccess.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

// The print and preview commands of the main window, printing to a PDF file that the scripted print dialog
// chooses.
class TestPrintCommand : public QObject
{
    Q_OBJECT

private slots:
    void menuItems();
    void completenessMessageFirst();
    void cancelPrintsNothing();
    void range_data();
    void range();
    void dialogKeepsItsSettings();
    void printerErrorReachesUser();
    void preview();
    void printFromPreview();
    void nothingToPrint();
    void copiesInPdfFile();
    void pdfFileNameOfTheInquiry_data();
    void pdfFileNameOfTheInquiry();
    void dialogSuggestsTheInquirysPdf();
    void statusBarConfirmsThePdf_data();
    void statusBarConfirmsThePdf();
    void cancelledPrintWritesNothing();
    void cancelledPreviewCloses();
    void windowRefusesCommandsWhilePrinting();
    void progressDialogOnlyForLongJobs();

private:
    static void fill(TfrmLumora& window);
    static void trigger(TfrmLumora& window, const char* action);
    static QStringList titles(const QString& file);
    // A print dialog answer that prints to file with the range given, confirming or cancelling.
    static std::function<bool(QPrinter&)> toPdf(const QString& file, QPrinter::PrintRange range = QPrinter::AllPages,
                                                int from = 0, int to = 0, bool confirm = true);

    QTemporaryDir m_dir;
};

void TestPrintCommand::fill(TfrmLumora& window)
{
    AnfrageNotebook& form = *window.pcAnfrage();
    setFieldText(form.field(Field::edStammInstitution), QStringLiteral("Klinikum Nord"));
    setFieldText(form.field(Field::memProblembeschreibung), QStringLiteral("Problem"));
    setFieldText(form.field(Field::memAltLoesungsansatz), QStringLiteral("Alternative"));
    setFieldChecked(form.field(Field::cbDokumenteAnonymisiert), true);
}

void TestPrintCommand::trigger(TfrmLumora& window, const char* action)
{
    QAction* item = window.findChild<QAction*>(QString::fromLatin1(action));
    QVERIFY(item);
    item->trigger();
}

QStringList TestPrintCommand::titles(const QString& file)
{
    QStringList result;
    PdfText pdf;
    if (!pdf.load(file)) {
        return {QStringLiteral("(no PDF)")};
    }
    for (int i = 0; i < pdf.numPages(); ++i) {
        const QString text = pdf.text(i);
        const QStringList lines = text.split(u'\n');
        for (const QString& line : lines) {
            if (line.size() > 2 && line.at(0).isDigit() && line.at(1) == u'.') {
                result.append(line.trimmed());
            }
        }
    }
    return result;
}

std::function<bool(QPrinter&)> TestPrintCommand::toPdf(const QString& file, QPrinter::PrintRange range, int from,
                                                       int to, bool confirm)
{
    return [=](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setPrintRange(range);
        printer.setFromTo(from, to);
        return confirm;
    };
}

void TestPrintCommand::menuItems()
{
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    QStringList names;
    for (QAction* action : window.findChild<QMenu*>(QStringLiteral("Datei1"))->actions()) {
        names.append(action->objectName());
    }
    const qsizetype print = names.indexOf(QStringLiteral("Drucken1"));
    QVERIFY(print > names.indexOf(QStringLiteral("N2")));
    QCOMPARE(names.at(print + 1), QStringLiteral("Druckvorschau1"));
    QCOMPARE(window.findChild<QAction*>(QStringLiteral("Drucken1"))->text(), QStringLiteral("&Drucken..."));
    QCOMPARE(window.findChild<QAction*>(QStringLiteral("Druckvorschau1"))->text(), QStringLiteral("Druck&vorschau..."));
}

void TestPrintCommand::completenessMessageFirst()
{
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    prompts.events.clear();
    trigger(window, "Drucken1");
    QCOMPARE(prompts.events, (QStringList{"error", "print"}));
}

void TestPrintCommand::cancelPrintsNothing()
{
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    fill(window);
    const QString file = m_dir.filePath(QStringLiteral("cancel.pdf"));
    prompts.printDialogAnswers.append(toPdf(file, QPrinter::AllPages, 0, 0, false));
    trigger(window, "Drucken1");
    QVERIFY(!QFile::exists(file));
}

void TestPrintCommand::range_data()
{
    QTest::addColumn<int>("printRange");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("current");
    QTest::addColumn<QStringList>("titles");

    QTest::newRow("all") << int(QPrinter::AllPages) << 0 << 0 << 1
                         << QStringList{"1. Stammformblatt", "2. Problembeschreibung", "4. Alternative Lösung",
                                        "7. Dokumente"};
    QTest::newRow("sheets 2 to 4") << int(QPrinter::PageRange) << 2 << 4 << 1
                                   << QStringList{"2. Problembeschreibung", "4. Alternative Lösung"};
    QTest::newRow("selection of sheet 7") << int(QPrinter::Selection) << 0 << 0 << 7 << QStringList{"7. Dokumente"};
    QTest::newRow("selection of the instructions") << int(QPrinter::Selection) << 0 << 0 << 0 << QStringList{};
}

void TestPrintCommand::range()
{
    QFETCH(int, printRange);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, current);
    QFETCH(QStringList, titles);

    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    fill(window);
    window.pcAnfrage()->setCurrentIndex(current);
    const QString file =
        m_dir.filePath(QStringLiteral("range-%1.pdf").arg(QString::fromLatin1(QTest::currentDataTag())));
    prompts.printDialogAnswers.append(toPdf(file, QPrinter::PrintRange(printRange), from, to));
    trigger(window, "Drucken1");
    if (titles.isEmpty()) {
        // The instructions sheet prints nothing: no file, and the window says so.
        QVERIFY(!QFile::exists(file));
        QCOMPARE(prompts.errors.last(), QStringLiteral("Es gibt nichts zu drucken."));
        return;
    }
    QCOMPARE(TestPrintCommand::titles(file), titles);
}

void TestPrintCommand::dialogKeepsItsSettings()
{
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    prompts.printDialogAnswers.append(toPdf(m_dir.filePath(QStringLiteral("kept.pdf")), QPrinter::PageRange, 3, 5));
    bool kept = false;
    prompts.printDialogAnswers.append([&kept](QPrinter& printer) {
        kept = printer.printRange() == QPrinter::PageRange && printer.fromPage() == 3 && printer.toPage() == 5;
        return false;
    });
    trigger(window, "Drucken1");
    trigger(window, "Drucken1");
    QVERIFY(kept);
}

void TestPrintCommand::printerErrorReachesUser()
{
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    fill(window);
    const QString file = m_dir.filePath(QStringLiteral("fehlt/anfrage.pdf"));
    prompts.printDialogAnswers.append(toPdf(file));
    prompts.errors.clear();
    trigger(window, "Drucken1");
    QCOMPARE(prompts.errors.size(), 2); // the completeness message, then the printer's error
    QVERIFY2(prompts.errors.last().contains(QDir::toNativeSeparators(file)), qPrintable(prompts.errors.last()));
}

void TestPrintCommand::preview()
{
    // The preview lays the whole inquiry out for the window's printer, whatever range it was last given, and draws
    // its pages itself: the PDF file the printer was left writing to is not touched.
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    fill(window);
    const QString file = m_dir.filePath(QStringLiteral("preview.pdf"));
    prompts.printDialogAnswers.append(toPdf(file, QPrinter::PageRange, 2, 2, false));
    trigger(window, "Drucken1");
    prompts.events.clear();
    trigger(window, "Druckvorschau1");
    QCOMPARE(prompts.events, (QStringList{"error", "preview"}));
    QCOMPARE(prompts.previewPages, 4); // sheets 1, 2, 4 and 7
    QVERIFY(!QFile::exists(file));
    // The first page is drawn: its title stands dark on white paper.
    const QImage& page = prompts.previewFirstPage;
    QCOMPARE(page.pixelColor(0, 0), QColor(Qt::white));
    bool dark = false;
    for (int y = 0; y < page.height() / 8 && !dark; ++y) {
        for (int x = 0; x < page.width() && !dark; ++x) {
            dark = qGray(page.pixel(x, y)) < 128;
        }
    }
    QVERIFY(dark);
}

void TestPrintCommand::printFromPreview()
{
    // Printing from the preview goes on as the print command does once the completeness message is shown.
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    fill(window);
    const QString file = m_dir.filePath(QStringLiteral("aus-der-vorschau.pdf"));
    prompts.printDialogAnswers.append(toPdf(file));
    prompts.printFromPreview = true;
    trigger(window, "Druckvorschau1");
    QCOMPARE(prompts.events, (QStringList{"error", "preview", "print"}));
    QCOMPARE(titles(file),
             (QStringList{"1. Stammformblatt", "2. Problembeschreibung", "4. Alternative Lösung", "7. Dokumente"}));
}

void TestPrintCommand::nothingToPrint()
{
    // An empty inquiry: after the completeness message and the dialog, a message instead of a blank page.
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    const QString file = m_dir.filePath(QStringLiteral("nichts.pdf"));
    prompts.printDialogAnswers.append(toPdf(file));
    prompts.events.clear();
    prompts.errors.clear();
    trigger(window, "Drucken1");
    QCOMPARE(prompts.events, (QStringList{"error", "print", "error"}));
    QCOMPARE(prompts.errors.last(), QStringLiteral("Es gibt nichts zu drucken."));
    QVERIFY(!QFile::exists(file));

    // The preview is not opened for nothing either.
    prompts.events.clear();
    trigger(window, "Druckvorschau1");
    QCOMPARE(prompts.events, (QStringList{"error", "error"}));
    QCOMPARE(prompts.errors.last(), QStringLiteral("Es gibt nichts zu drucken."));
    QCOMPARE(prompts.previews, 0);
}

void TestPrintCommand::copiesInPdfFile()
{
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    fill(window);
    const QString file = m_dir.filePath(QStringLiteral("kopien.pdf"));
    prompts.printDialogAnswers.append([file](QPrinter& printer) {
        toPdf(file, QPrinter::PageRange, 2, 4)(printer);
        printer.setCopyCount(2);
        printer.setCollateCopies(false);
        return true;
    });
    trigger(window, "Drucken1");
    QCOMPARE(titles(file), (QStringList{"2. Problembeschreibung", "2. Problembeschreibung", "4. Alternative Lösung",
                                        "4. Alternative Lösung"}));
}

void TestPrintCommand::pdfFileNameOfTheInquiry_data()
{
    QTest::addColumn<QString>("inquiry");
    QTest::addColumn<QString>("pdf");
    QTest::newRow("its name") << "/akten/Anfrage Müller.xml"
                              << "/akten/Anfrage Müller.pdf";
    QTest::newRow("only the last extension") << "/akten/anfrage.v2.xml"
                                             << "/akten/anfrage.v2.pdf";
    QTest::newRow("no extension") << "/akten/anfrage"
                                  << "/akten/anfrage.pdf";
    QTest::newRow("nothing but an extension") << "/akten/.xml"
                                              << "/akten/Anfrage.pdf";
    QTest::newRow("no file yet") << ""
                                 << "/zuletzt/Anfrage.pdf";
}

void TestPrintCommand::pdfFileNameOfTheInquiry()
{
    QFETCH(QString, inquiry);
    QFETCH(QString, pdf);
    const auto onDisk = [](const QString& path) { return QDir::cleanPath(QDir(QDir::rootPath()).filePath(path)); };
    QCOMPARE(suggestedPdfFileName(inquiry.isEmpty() ? QString() : onDisk(inquiry), onDisk("/zuletzt")), onDisk(pdf));
}

// The window hands the print dialog the inquiry's own PDF name, not the footer text it printed last.
void TestPrintCommand::dialogSuggestsTheInquirysPdf()
{
    const QString bound = m_dir.filePath(QStringLiteral("Anfrage Klinikum.xml"));
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    fill(window);
    const QString folder = RecentFiles().folder();
    prompts.printDialogAnswers = {toPdf(m_dir.filePath(QStringLiteral("vorher.pdf"))), [](QPrinter&) { return false; }};
    trigger(window, "Drucken1");
    prompts.saveAnswers = {bound};
    trigger(window, "Speichern1");
    trigger(window, "Drucken1");
    QCOMPARE(prompts.pdfFileNames, (QStringList{QDir(folder).filePath(QStringLiteral("Anfrage.pdf")),
                                                m_dir.filePath(QStringLiteral("Anfrage Klinikum.pdf"))}));
}

void TestPrintCommand::statusBarConfirmsThePdf_data()
{
    QTest::addColumn<QString>("file"); // in the temporary folder
    QTest::addColumn<bool>("filled");
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("written") << "anfrage.pdf" << true << true;
    QTest::newRow("folder missing") << "fehlt/anfrage.pdf" << true << false;
    QTest::newRow("nothing to print") << "leer.pdf" << false << false;
}

// Only a file that was written is confirmed, with its whole path.
void TestPrintCommand::statusBarConfirmsThePdf()
{
    QFETCH(QString, file);
    QFETCH(bool, filled);
    QFETCH(bool, confirmed);
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    if (filled) {
        fill(window);
    }
    const QString path = m_dir.filePath(file);
    prompts.printDialogAnswers = {toPdf(path)};
    trigger(window, "Drucken1");
    QCOMPARE(QFile::exists(path), confirmed);
    QCOMPARE(window.statusBar()->currentMessage(),
             confirmed ? "PDF gespeichert: " + QDir::toNativeSeparators(path) : QString());
}

// A job cancelled after a few pages writes no file and leaves an earlier one as it was.
void TestPrintCommand::cancelledPrintWritesNothing()
{
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    fill(window);
    const QString path = m_dir.filePath(QStringLiteral("abgebrochen.pdf"));
    {
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("frueher");
    }
    prompts.printDialogAnswers = {toPdf(path)};
    prompts.cancelAtReport = 6;
    trigger(window, "Drucken1");
    QCOMPARE(prompts.progressCaptions, QStringList{QStringLiteral("Die PDF-Datei wird geschrieben …")});
    QCOMPARE(prompts.pageReports.size(), 6);
    QFile kept(path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("frueher"));
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Der Druck wurde abgebrochen."));
    QCOMPARE(prompts.errors.size(), 1); // the completeness message only
}

void TestPrintCommand::cancelledPreviewCloses()
{
    // A preview cancelled while it is laid out is not shown at all.
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    fill(window);
    prompts.cancelAtReport = 2;
    trigger(window, "Druckvorschau1");
    QCOMPARE(prompts.progressCaptions, QStringList{QStringLiteral("Die Druckvorschau wird erstellt …")});
    QCOMPARE(prompts.previews, 0);
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Der Druck wurde abgebrochen."));
    QCOMPARE(prompts.errors.size(), 1);
}

// Between the pages the window handles events: the commands and closing wait until the job is over, and the
// inquiry is printed and kept as it was.
void TestPrintCommand::windowRefusesCommandsWhilePrinting()
{
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    window.show();
    fill(window);
    const QString path = m_dir.filePath(QStringLiteral("waehrend.pdf"));
    prompts.printDialogAnswers = {toPdf(path)};
    bool closed = true;
    prompts.whilePrinting = [&] {
        if (prompts.pageReports.size() != 2) {
            return;
        }
        for (const char* command : {"Neu1", "Drucken1", "Druckvorschau1", "Speichern1", "Beenden1"}) {
            trigger(window, command);
        }
        closed = window.close();
    };
    trigger(window, "Drucken1");
    QVERIFY(!closed);
    QVERIFY(window.isVisible());
    QCOMPARE(prompts.events.count(QStringLiteral("print")), 1);
    QCOMPARE(prompts.saveQuestions.size(), 0);
    QCOMPARE(window.pcAnfrage()->inquiry().text(Field::edStammInstitution), QStringLiteral("Klinikum Nord"));
    QVERIFY(QFile::exists(path));
    QCOMPARE(titles(path).size(), 4);
}

void TestPrintCommand::progressDialogOnlyForLongJobs()
{
    QWidget window;
    window.show();
    PrintProgressDialog progress(&window, QStringLiteral("Die Anfrage wird gedruckt …"));
    // A short job shows nothing.
    QVERIFY(progress.pageBegins(1, 0));
    QVERIFY(progress.pageBegins(1, 3));
    QVERIFY(!window.findChild<QProgressDialog*>());

    QTest::qWait(PrintProgressDialog::ShowAfterMs + 100);
    QVERIFY(progress.pageBegins(2, 3));
    auto* dialog = window.findChild<QProgressDialog*>();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->isModal());
    QCOMPARE(dialog->labelText(), QStringLiteral("Die Anfrage wird gedruckt …\nSeite 2 von 3"));
    auto* cancel = dialog->findChild<QPushButton*>();
    QVERIFY(cancel);
    QCOMPARE(cancel->text(), QStringLiteral("Abbrechen"));
    QTest::mouseClick(cancel, Qt::LeftButton);
    QVERIFY(!progress.pageBegins(3, 3));
}

QTEST_MAIN(TestPrintCommand)
#include "tst_printcommand.moc"
