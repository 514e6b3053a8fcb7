#include "DialogAnswers.h"
#include "InquiryTestSupport.h"
#include "ScriptedPrompts.h"
#include "TestHome.h"

#include "app/FileLock.h"
#include "app/InquiryFileName.h"
#include "app/QtPrompts.h"
#include "app/uFrmLumora.h"
#include "core/FileIdentity.h"
#include "file/InquiryWriter.h"
#include "form/AnfrageNotebook.h"
#include "inquiry/FieldRules.h"
#include "inquiry/Inquiry.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace {

const QString overwriteQuestion = QStringLiteral("Die Datei existiert schon. Soll sie überschrieben werden?");
const QString changedQuestion =
    QStringLiteral("Die Datei %1 wurde seit dem Öffnen von einem anderen Programm geändert. Trotzdem überschreiben?");

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An inquiry file with the Ort given, written as the program writes it.
void writeInquiry(const QString& path, const QString& ort)
{
    Inquiry inquiry;
    FieldRules(inquiry).ResetFields();
    FieldRules(inquiry).setText(Field::edStammOrt, ort);
    SaveInquiryFile(inquiry, path);
}

void trigger(TfrmLumora& window, const char* action)
{
    window.findChild<QAction*>(QLatin1String(action))->trigger();
}

// The print dialog answered with printing to the PDF file it suggests, or to the file given.
std::function<bool(QPrinter&)> printToFile(ScriptedPrompts& prompts, const QString& fileName = {})
{
    return [&prompts, fileName](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(fileName.isEmpty() ? prompts.pdfFileNames.last() : fileName);
        return true;
    };
}

} // namespace

// The window never writes over what is open: a PDF or a save under another name is refused onto the inquiry's own
// file or one open in another window, whatever name reaches it. The overwrite question names the file and keeps it
// on Enter; the file changed by someone else since it was opened is not replaced unasked; the lock beside an open
// inquiry tells other Lumoras who has it.
class TestSaveWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void printRefusesOpenInquiries_data();
    void printRefusesOpenInquiries();
    void previewPrintRefusesOwnInquiry();
    void saveAsRefusesAnotherWindowsFile();
    void overwriteQuestionNamesTheFile();
    void proposedName_data();
    void proposedName();
    void saveAsProposesNameInLastFolder();

    void changedSinceOpened_data();
    void changedSinceOpened();
    void touchedButSameContentAsksNothing();
    void activationReportsChangeOnce();

    void lockFollowsTheWindow();
    void lockLine_data();
    void lockLine();
    void lockOfAnotherWindow_data();
    void lockOfAnotherWindow();
    void staleLocks_data();
    void staleLocks();
    void readOnlyFolderOpensWithoutLock();
    void anotherProcessHoldsTheFile();

    void realOverwriteQuestionKeepsFileOnEnter_data();
    void realOverwriteQuestionKeepsFileOnEnter();
    void realQuestionsDefaults();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    QProcess* startLumora(const QString& file);

    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<QTemporaryDir> m_dir;
    QList<QProcess*> m_programs;
};

void TestSaveWindow::init()
{
    m_home = std::make_unique<TestHome>();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestSaveWindow::cleanup()
{
    for (QProcess* program : std::as_const(m_programs)) {
        program->kill();
        program->waitForFinished();
        delete program;
    }
    m_programs.clear();
    m_dir.reset();
    m_home.reset();
}

// The inquiry kept as "bericht.pdf" (the suggested PDF's own name), reached by its name, a hard link or a symbolic
// link, or the inquiry of another window: refused, and the file as it was. A new file is printed.
void TestSaveWindow::printRefusesOpenInquiries_data()
{
    QTest::addColumn<QString>("target"); // "" the suggested name
    QTest::addColumn<bool>("refused");
    QTest::newRow("suggested name, the inquiry itself") << "" << true;
    QTest::newRow("hard link to it") << "hard.pdf" << true;
    QTest::newRow("symbolic link to it") << "soft.pdf" << true;
    QTest::newRow("another window's inquiry") << "other.xml" << true;
    QTest::newRow("a new file") << "neu.pdf" << false;
}

void TestSaveWindow::printRefusesOpenInquiries()
{
    QFETCH(QString, target);
    QFETCH(bool, refused);
#ifdef Q_OS_WIN
    if (target == QLatin1String("hard.pdf")) {
        QSKIP("the test makes hard links on Unix only");
    }
#endif
    QVERIFY(QFile::copy(fixturePath(QStringLiteral("check/complete.xml")), path("bericht.pdf")));
    QFile::setPermissions(path("bericht.pdf"), QFile::ReadOwner | QFile::WriteOwner);
    writeInquiry(path("other.xml"), QStringLiteral("Kassel"));
#ifndef Q_OS_WIN
    QCOMPARE(
        ::link(QFile::encodeName(path("bericht.pdf")).constData(), QFile::encodeName(path("hard.pdf")).constData()), 0);
#endif
    QVERIFY(QFile::link(path("bericht.pdf"), path("soft.pdf")));
    const QByteArray before = readAll(path("bericht.pdf"));
    const QByteArray otherBefore = readAll(path("other.xml"));

    ScriptedPrompts otherPrompts;
    TfrmLumora other(otherPrompts, {QStringLiteral("lumora"), path("other.xml")});
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora"), path("bericht.pdf")});
    QVERIFY(prompts.errors.isEmpty());
    prompts.printDialogAnswers = {printToFile(prompts, target.isEmpty() ? QString() : path(target))};
    trigger(window, "Drucken1");

    QCOMPARE(prompts.pdfFileNames, QStringList{path("bericht.pdf")});
    if (refused) {
        QCOMPARE(prompts.errors.size(), 1);
        QVERIFY2(prompts.errors.first().startsWith(
                     QStringLiteral("Die Datei %1 wird nicht überschrieben: ")
                         .arg(QDir::toNativeSeparators(target.isEmpty() ? path("bericht.pdf") : path(target)))),
                 qPrintable(prompts.errors.first()));
        QVERIFY(prompts.progressCaptions.isEmpty());
    } else {
        QVERIFY(prompts.errors.isEmpty());
        QVERIFY(readAll(path(target)).startsWith("%PDF"));
    }
    QCOMPARE(readAll(path("bericht.pdf")), before);
    QCOMPARE(readAll(path("other.xml")), otherBefore);
    QVERIFY(!window.modified());
}

// Printing from the preview to a PDF file is the same print: onto the open inquiry it is refused.
void TestSaveWindow::previewPrintRefusesOwnInquiry()
{
    QVERIFY(QFile::copy(fixturePath(QStringLiteral("check/complete.xml")), path("bericht.pdf")));
    QFile::setPermissions(path("bericht.pdf"), QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray before = readAll(path("bericht.pdf"));
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora"), path("bericht.pdf")});
    // The preview's "Drucken..." goes on to the print dialog, which is answered with the same file again.
    prompts.printDialogAnswers = {printToFile(prompts), printToFile(prompts)};
    prompts.printFromPreview = true;
    trigger(window, "Drucken1");
    QCOMPARE(prompts.errors.size(), 1);
    trigger(window, "Druckvorschau1");
    QCOMPARE(prompts.previews, 1);
    QCOMPARE(prompts.errors.size(), 2);
    QCOMPARE(prompts.errors.at(1), prompts.errors.at(0));
    QCOMPARE(readAll(path("bericht.pdf")), before);
}

// Save as onto the inquiry another window has open, by any name, is refused; onto its own file it is a save.
void TestSaveWindow::saveAsRefusesAnotherWindowsFile()
{
    writeInquiry(path("a.xml"), QStringLiteral("Aachen"));
    writeInquiry(path("b.xml"), QStringLiteral("Bonn"));
    QVERIFY(QFile::link(path("b.xml"), path("link.xml")));
    const QByteArray bBefore = readAll(path("b.xml"));
    ScriptedPrompts promptsB;
    TfrmLumora windowB(promptsB, {QStringLiteral("lumora"), path("b.xml")});
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora"), path("a.xml")});
    prompts.errors.clear();
    window.pcAnfrage()->edit(Field::edStammOrt)->setText(QStringLiteral("Typed"));

    prompts.saveAnswers = {path("b.xml"), path("link.xml"), path("a.xml")};
    prompts.confirmAnswers = {true, true, true};
    trigger(window, "Speichernunter1");
    trigger(window, "Speichernunter1");
    QCOMPARE(prompts.errors.size(), 2);
    QVERIFY(prompts.errors.at(0).endsWith(
        QStringLiteral("Sie ist in einem anderen Fenster geöffnet. Bitte einen anderen Namen wählen.")));
    QCOMPARE(readAll(path("b.xml")), bBefore);
    QCOMPARE(window.fileName(), path("a.xml"));
    QVERIFY(window.modified());

    trigger(window, "Speichernunter1");
    QVERIFY(!window.modified());
    QVERIFY(readAll(path("a.xml")).contains("<Text>Typed</Text>"));
}

// The question names the file; unanswered (Esc) it keeps the file and writes nothing.
void TestSaveWindow::overwriteQuestionNamesTheFile()
{
    writeInquiry(path("vorhanden.xml"), QStringLiteral("Kassel"));
    const QByteArray before = readAll(path("vorhanden.xml"));
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    window.pcAnfrage()->edit(Field::edStammOrt)->setText(QStringLiteral("Typed"));
    prompts.saveAnswers = {path("vorhanden.xml")};
    trigger(window, "Speichern1");
    QCOMPARE(prompts.overwriteQuestions,
             QStringList{overwriteQuestion + "\r\n\r\n" + QDir::toNativeSeparators(path("vorhanden.xml"))});
    QCOMPARE(readAll(path("vorhanden.xml")), before);
    QVERIFY(window.modified());
    QVERIFY(window.fileName().isEmpty());
}

void TestSaveWindow::proposedName_data()
{
    QTest::addColumn<QString>("institution");
    QTest::addColumn<QStringList>("existing"); // files already in the folder
    QTest::addColumn<QString>("expected");
    // clang-format off
    QTest::newRow("plain")              << "Klinikum Kassel" << QStringList{} << "Anfrage Klinikum Kassel 2026-12-18.xml";
    QTest::newRow("no institution")     << "" << QStringList{} << "Anfrage 2026-12-18.xml";
    QTest::newRow("reserved chars")     << "St. Marien / Bad: \"Süd\" <1>|*?\\" << QStringList{} << "Anfrage St. Marien _ Bad_ _Süd_ _1_____ 2026-12-18.xml";
    QTest::newRow("white space runs")   << "  Klinik\r\n\tam   See " << QStringList{} << "Anfrage Klinik am See 2026-12-18.xml";
    QTest::newRow("control, bidi mark") << QString::fromUtf16(u"A\u0001B\u202Efdp.exe") << QStringList{} << "Anfrage A_B_fdp.exe 2026-12-18.xml";
    QTest::newRow("emoji stays whole")  << QString::fromUtf16(u"Klinik \U0001F600") << QStringList{} << QString::fromUtf16(u"Anfrage Klinik \U0001F600 2026-12-18.xml");
    QTest::newRow("taken, numbered")    << "K" << QStringList{"Anfrage K 2026-12-18.xml", "Anfrage K 2026-12-18 (2).xml"} << "Anfrage K 2026-12-18 (3).xml";
    QTest::newRow("long, cut at 80")    << QString(100, QLatin1Char('x')) << QStringList{} << "Anfrage " + QString(80, QLatin1Char('x')) + " 2026-12-18.xml";
    // clang-format on
}

void TestSaveWindow::proposedName()
{
    QFETCH(QString, institution);
    QFETCH(QStringList, existing);
    QFETCH(QString, expected);
    for (const QString& name : existing) {
        QVERIFY(writeAll(path(name), "x"));
    }
    QCOMPARE(proposedInquiryFileName(institution, QDate(2026, 12, 18), m_dir->path()), path(expected));
}

// An inquiry without a file starts the save dialog at its proposed name in the folder used last.
void TestSaveWindow::saveAsProposesNameInLastFolder()
{
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    window.pcAnfrage()->edit(Field::edStammInstitution)->setText(QStringLiteral("Klinikum Nord"));
    prompts.saveAnswers = {path("erste.xml"), std::nullopt};
    trigger(window, "Speichernunter1");
    trigger(window, "Neu1");
    window.pcAnfrage()->edit(Field::edStammInstitution)->setText(QStringLiteral("Klinikum Süd"));
    trigger(window, "Speichern1");
    QCOMPARE(prompts.saveStarts.size(), 2);
    QCOMPARE(prompts.saveStarts.at(1),
             path("Anfrage Klinikum Süd " + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + ".xml"));
}

// Another program (here lumora-tool, a process of its own) saves the bound file between open and save: the save asks,
// and only Ja replaces the other program's content; Speichern unter… opens the save dialog.
void TestSaveWindow::changedSinceOpened_data()
{
    QTest::addColumn<Prompts::ChangedChoice>("answer");
    QTest::addColumn<bool>("asSaveAs"); // the question comes from Save as onto the same file, not from Save
    QTest::newRow("Nein") << Prompts::ChangedChoice::Keep << false;
    QTest::newRow("Ja") << Prompts::ChangedChoice::Overwrite << false;
    QTest::newRow("Speichern unter") << Prompts::ChangedChoice::SaveAs << false;
    QTest::newRow("Save as onto itself, Nein") << Prompts::ChangedChoice::Keep << true;
}

void TestSaveWindow::changedSinceOpened()
{
    QFETCH(Prompts::ChangedChoice, answer);
    QFETCH(bool, asSaveAs);
    writeInquiry(path("a.xml"), QStringLiteral("Aachen"));
    writeInquiry(path("colleague.xml"), QStringLiteral("Colleague"));
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora"), path("a.xml")});
    window.pcAnfrage()->edit(Field::edStammOrt)->setText(QStringLiteral("Typed"));
    QCOMPARE(QProcess::execute(QStringLiteral(LUMORA_TOOL),
                               {QStringLiteral("normalize"), path("colleague.xml"), path("a.xml")}),
             0);
    const QByteArray theirs = readAll(path("a.xml"));
    prompts.events.clear();
    prompts.errors.clear();
    prompts.changedAnswers = {answer};
    if (asSaveAs) {
        prompts.saveAnswers = {path("a.xml")};
        prompts.confirmAnswers = {true};
    } else if (answer == Prompts::ChangedChoice::SaveAs) {
        prompts.saveAnswers = {path("b.xml")};
    }

    trigger(window, asSaveAs ? "Speichernunter1" : "Speichern1");

    QCOMPARE(prompts.changedQuestions, QStringList{changedQuestion.arg(QDir::toNativeSeparators(path("a.xml")))});
    QCOMPARE(prompts.unanswered, 0);
    switch (answer) {
    case Prompts::ChangedChoice::Keep:
        QCOMPARE(readAll(path("a.xml")), theirs);
        QVERIFY(window.modified());
        break;
    case Prompts::ChangedChoice::Overwrite:
        QVERIFY(readAll(path("a.xml")).contains("<Text>Typed</Text>"));
        QVERIFY(!window.modified());
        // What the window wrote is the file it knows now: the next save asks nothing.
        window.pcAnfrage()->edit(Field::edStammOrt)->setText(QStringLiteral("Again"));
        trigger(window, "Speichern1");
        QCOMPARE(prompts.changedQuestions.size(), 1);
        QVERIFY(readAll(path("a.xml")).contains("<Text>Again</Text>"));
        break;
    case Prompts::ChangedChoice::SaveAs:
        QCOMPARE(prompts.events, (QStringList{"changed", "save", "saved"}));
        QCOMPARE(readAll(path("a.xml")), theirs);
        QVERIFY(readAll(path("b.xml")).contains("<Text>Typed</Text>"));
        QCOMPARE(window.fileName(), path("b.xml"));
        break;
    }
}

// A file only touched, or written back as it was, holds what the window read: nothing is asked.
void TestSaveWindow::touchedButSameContentAsksNothing()
{
    writeInquiry(path("a.xml"), QStringLiteral("Aachen"));
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora"), path("a.xml")});
    const QByteArray content = readAll(path("a.xml"));
    QFile::remove(path("a.xml"));
    QVERIFY(writeAll(path("a.xml"), content));
    QFile file(path("a.xml"));
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    file.close();
    window.pcAnfrage()->edit(Field::edStammOrt)->setText(QStringLiteral("Typed"));
    trigger(window, "Speichern1");
    QVERIFY(prompts.changedQuestions.isEmpty());
    QVERIFY(!window.modified());
}

// Coming back to the window tells of a change in the status bar, once for each new content.
void TestSaveWindow::activationReportsChangeOnce()
{
    writeInquiry(path("a.xml"), QStringLiteral("Aachen"));
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora"), path("a.xml")});
    prompts.events.clear(); // the completeness message of the incomplete inquiry
    const auto activate = [&window] {
        window.statusBar()->clearMessage();
        QEvent event(QEvent::WindowActivate);
        QApplication::sendEvent(&window, &event);
        return window.statusBar()->currentMessage();
    };
    const QString note = QStringLiteral("Die Datei %1 wurde seit dem Öffnen von einem anderen Programm geändert.")
                             .arg(QDir::toNativeSeparators(path("a.xml")));
    QCOMPARE(activate(), QString());
    writeInquiry(path("a.xml"), QStringLiteral("Bonn"));
    QCOMPARE(activate(), note);
    QCOMPARE(activate(), QString());
    writeInquiry(path("a.xml"), QStringLiteral("Celle"));
    QCOMPARE(activate(), note);
    QVERIFY(prompts.events.isEmpty());
}

// The lock goes with the window: open takes it, Save as to another name moves it, New, another file and closing
// remove it.
void TestSaveWindow::lockFollowsTheWindow()
{
    writeInquiry(path("a.xml"), QStringLiteral("Aachen"));
    writeInquiry(path("c.xml"), QStringLiteral("Celle"));
    const QString lockA = path(".~lock.a.xml#");
    const QString lockB = path(".~lock.b.xml#");
    const QString lockC = path(".~lock.c.xml#");
    ScriptedPrompts prompts;
    auto window = std::make_unique<TfrmLumora>(prompts, QStringList{QStringLiteral("lumora"), path("a.xml")});
    const std::optional<LockOwner> owner = FileLock::readOwner(lockA);
    QVERIFY(owner);
    QCOMPARE(owner->pid, QCoreApplication::applicationPid());
    QCOMPARE(owner->host, QSysInfo::machineHostName());
    QVERIFY(qAbs(owner->since.secsTo(QDateTime::currentDateTime())) < 120);

    prompts.saveAnswers = {path("b.xml")};
    trigger(*window, "Speichernunter1");
    QVERIFY(!QFile::exists(lockA));
    QVERIFY(QFile::exists(lockB));

    prompts.openAnswers = {path("c.xml")};
    trigger(*window, "ffnen1");
    QVERIFY(!QFile::exists(lockB));
    QVERIFY(QFile::exists(lockC));

    trigger(*window, "Neu1");
    QVERIFY(!QFile::exists(lockC));

    prompts.openAnswers = {path("c.xml")};
    trigger(*window, "ffnen1");
    QVERIFY(QFile::exists(lockC));
    window->show();
    window->close();
    QVERIFY(!QFile::exists(lockC));
    QCOMPARE(prompts.unanswered, 0);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Hidden | QDir::Files).filter(QStringLiteral("lock")), QStringList{});
}

// The line of a lock, as the office programs write and read it: fields split at commas, a backslash escapes.
void TestSaveWindow::lockLine_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("user"); // "-" for no lock
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("since");
    QTest::addColumn<qint64>("pid");
    // clang-format off
    QTest::newRow("ours")          << QByteArray(",kbirk,pc12,18.12.2026 06:45,lumora:4711;") << "kbirk" << "pc12" << "18.12.2026 06:45" << qint64(4711);
    QTest::newRow("office program")<< QByteArray("Karin Birk,kbirk,pc12,18.12.2026 06:45,file:///home/kbirk/.config/x;\n") << "kbirk" << "pc12" << "18.12.2026 06:45" << qint64(0);
    QTest::newRow("escaped comma") << QByteArray(",birk\\, k,pc\\;12,18.12.2026 06:45,lumora:1;") << "birk, k" << "pc;12" << "18.12.2026 06:45" << qint64(1);
    QTest::newRow("empty")         << QByteArray() << "-" << "" << "" << qint64(0);
    QTest::newRow("no host")       << QByteArray(",kbirk,,18.12.2026 06:45;") << "-" << "" << "" << qint64(0);
    // clang-format on
}

void TestSaveWindow::lockLine()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, user);
    QFETCH(QString, host);
    QFETCH(QString, since);
    QFETCH(qint64, pid);
    const std::optional<LockOwner> owner = FileLock::parse(line);
    QCOMPARE(bool(owner), user != QLatin1String("-"));
    if (!owner) {
        return;
    }
    QCOMPARE(owner->user, user);
    QCOMPARE(owner->host, host);
    QCOMPARE(owner->since.toString(QStringLiteral("dd.MM.yyyy hh:mm")), since);
    QCOMPARE(owner->pid, pid);
    const std::optional<LockOwner> again = FileLock::parse(FileLock::format(*owner));
    QVERIFY(again);
    QCOMPARE(again->user, user);
    QCOMPARE(again->host, host);
    QCOMPARE(again->pid, pid);
}

// A second window of the same program asks before it opens the file the first one has: read-only (Save goes to
// Save as, which refuses the file while the first window has it), anyway (Save writes), or not at all.
void TestSaveWindow::lockOfAnotherWindow_data()
{
    QTest::addColumn<Prompts::LockedChoice>("answer");
    QTest::newRow("Schreibgeschützt öffnen") << Prompts::LockedChoice::ReadOnly;
    QTest::newRow("Trotzdem öffnen") << Prompts::LockedChoice::OpenAnyway;
    QTest::newRow("Abbrechen") << Prompts::LockedChoice::Cancel;
}

void TestSaveWindow::lockOfAnotherWindow()
{
    QFETCH(Prompts::LockedChoice, answer);
    writeInquiry(path("a.xml"), QStringLiteral("Aachen"));
    ScriptedPrompts firstPrompts;
    TfrmLumora first(firstPrompts, {QStringLiteral("lumora"), path("a.xml")});
    const QByteArray lock = readAll(path(".~lock.a.xml#"));
    QVERIFY(!lock.isEmpty());

    ScriptedPrompts prompts;
    TfrmLumora second(prompts, {QStringLiteral("lumora")});
    second.pcAnfrage()->edit(Field::edStammOrt)->setText(QStringLiteral("Unsaved"));
    prompts.saveChoices = {Prompts::SaveChoice::Discard};
    prompts.openAnswers = {path("a.xml")};
    prompts.lockedAnswers = {answer};
    trigger(second, "ffnen1");
    QCOMPARE(prompts.lockedQuestions.size(), 1);
    const LockOwner self = FileLock::thisProgram();
    QVERIFY2(prompts.lockedQuestions.first().startsWith(QStringLiteral("Die Anfrage ist seit ")),
             qPrintable(prompts.lockedQuestions.first()));
    QVERIFY(
        prompts.lockedQuestions.first().endsWith(QStringLiteral(" von %1 auf %2 geöffnet.").arg(self.user, self.host)));

    if (answer == Prompts::LockedChoice::Cancel) {
        QVERIFY(second.fileName().isEmpty());
        QCOMPARE(second.pcAnfrage()->edit(Field::edStammOrt)->text(), QStringLiteral("Unsaved"));
        return;
    }
    QCOMPARE(second.fileName(), path("a.xml"));
    QCOMPARE(second.pcAnfrage()->edit(Field::edStammOrt)->text(), QStringLiteral("Aachen"));
    second.pcAnfrage()->edit(Field::edStammOrt)->setText(QStringLiteral("Second"));
    prompts.errors.clear();
    prompts.events.clear();
    if (answer == Prompts::LockedChoice::ReadOnly) {
        QCOMPARE(second.windowTitle(), QStringLiteral("Anfragen an das Talvor : a.xml (schreibgeschützt)[*]"));
        prompts.saveAnswers = {path("a.xml"), path("b.xml")};
        trigger(second, "Speichern1");
        QCOMPARE(prompts.events, (QStringList{"save", "error"}));
        QCOMPARE(prompts.saveStarts.last(), path("a.xml"));
        QVERIFY(!readAll(path("a.xml")).contains("Second"));
        trigger(second, "Speichern1");
        QVERIFY(readAll(path("b.xml")).contains("<Text>Second</Text>"));
        QCOMPARE(second.windowTitle(), QStringLiteral("Anfragen an das Talvor : b.xml[*]"));
    } else {
        trigger(second, "Speichern1");
        QCOMPARE(prompts.events, QStringList{"saved"});
        QVERIFY(readAll(path("a.xml")).contains("<Text>Second</Text>"));
    }
    // The first window's lock stays as it was, and the first window's save asks about the second one's.
    QCOMPARE(readAll(path(".~lock.a.xml#")), lock);
    if (answer == Prompts::LockedChoice::OpenAnyway) {
        first.pcAnfrage()->edit(Field::edStammOrt)->setText(QStringLiteral("First"));
        trigger(first, "Speichern1");
        QCOMPARE(firstPrompts.changedQuestions.size(), 1);
    }
}

// A lock left by a program that is gone on this computer, or older than a day from another one, is taken over
// without a question; a fresh one from another computer, or one of a running program here, is asked about. A file
// that holds no lock line is no lock.
void TestSaveWindow::staleLocks_data()
{
    QTest::addColumn<QByteArray>("lock");
    QTest::addColumn<bool>("asked");
    const QString here = QSysInfo::machineHostName();
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm"));
    const QString old = QDateTime::currentDateTime().addDays(-2).toString(QStringLiteral("dd.MM.yyyy hh:mm"));
    // A process id far above any the system hands out.
    QTest::newRow("gone here") << QStringLiteral(",kbirk,%1,%2,lumora:2147483000;").arg(here, now).toUtf8() << false;
    QTest::newRow("old, elsewhere") << QStringLiteral(",kbirk,fern01,%1,lumora:12;").arg(old).toUtf8() << false;
    QTest::newRow("fresh, elsewhere") << QStringLiteral(",kbirk,fern01,%1,lumora:12;").arg(now).toUtf8() << true;
    QTest::newRow("office program, fresh")
        << QStringLiteral("Karin,kbirk,%1,%2,file:///x;").arg(here, now).toUtf8() << true;
#ifndef Q_OS_WIN
    QTest::newRow("running here") << QStringLiteral(",root,%1,%2,lumora:%3;").arg(here, now).arg(::getppid()).toUtf8()
                                  << true;
#endif
    QTest::newRow("no lock line") << QByteArray("\0\0\0", 3) << false;
}

void TestSaveWindow::staleLocks()
{
    QFETCH(QByteArray, lock);
    QFETCH(bool, asked);
    writeInquiry(path("a.xml"), QStringLiteral("Aachen"));
    QVERIFY(writeAll(path(".~lock.a.xml#"), lock));
    ScriptedPrompts prompts;
    prompts.lockedAnswers = {Prompts::LockedChoice::OpenAnyway};
    TfrmLumora window(prompts, {QStringLiteral("lumora"), path("a.xml")});
    QCOMPARE(prompts.lockedQuestions.size(), asked ? 1 : 0);
    QCOMPARE(window.fileName(), path("a.xml"));
    const std::optional<LockOwner> owner = FileLock::readOwner(path(".~lock.a.xml#"));
    if (asked) {
        // Opened anyway: the other program's lock stays.
        QCOMPARE(readAll(path(".~lock.a.xml#")), lock);
    } else {
        QVERIFY(owner);
        QCOMPARE(owner->pid, QCoreApplication::applicationPid());
    }
}

// A folder where no lock can be written opens its files all the same, without a word.
void TestSaveWindow::readOnlyFolderOpensWithoutLock()
{
#ifdef Q_OS_WIN
    QSKIP("a folder's write protection is an ACL on Windows");
#else
    if (::geteuid() == 0) {
        QSKIP("root writes into read-only folders");
    }
#endif
    QVERIFY(QDir().mkpath(path("share")));
    writeInquiry(path("share/a.xml"), QStringLiteral("Aachen"));
    QVERIFY(QFile::setPermissions(path("share"), QFile::ReadOwner | QFile::ExeOwner));
    ScriptedPrompts prompts;
    {
        TfrmLumora window(prompts, {QStringLiteral("lumora"), path("share/a.xml")});
        QCOMPARE(window.fileName(), path("share/a.xml"));
        QCOMPARE(window.pcAnfrage()->edit(Field::edStammOrt)->text(), QStringLiteral("Aachen"));
        QCOMPARE(QDir(path("share")).entryList(QDir::Files | QDir::Hidden), QStringList{"a.xml"});
    }
    QFile::setPermissions(path("share"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(prompts.lockedQuestions.isEmpty());
    QCOMPARE(prompts.errors.size(), 1); // the completeness message of the incomplete inquiry, nothing else
    QVERIFY(prompts.errors.first().startsWith(QStringLiteral("Folgende Pflichtfelder")));
}

QProcess* TestSaveWindow::startLumora(const QString& file)
{
    auto* program = new QProcess;
    m_programs << program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program->setProcessEnvironment(environment);
    program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program->start(QStringLiteral(LUMORA_PROGRAM), {file});
    program->waitForStarted();
    return program;
}

// Two programs, one file: the second is told who has it; once the first is killed, its lock is stale and taken over,
// and a program started after the crash removes the lock the crash left.
void TestSaveWindow::anotherProcessHoldsTheFile()
{
    QVERIFY(QFile::copy(fixturePath(QStringLiteral("check/complete.xml")), path("a.xml")));
    QFile::setPermissions(path("a.xml"), QFile::ReadOwner | QFile::WriteOwner);
    const QString lock = path(".~lock.a.xml#");
    QProcess* first = startLumora(path("a.xml"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(lock), 20000);
    QCOMPARE(FileLock::readOwner(lock)->pid, first->processId());

    ScriptedPrompts prompts;
    prompts.lockedAnswers = {Prompts::LockedChoice::Cancel};
    {
        TfrmLumora window(prompts, {QStringLiteral("lumora"), path("a.xml")});
        QCOMPARE(prompts.lockedQuestions.size(), 1);
        QVERIFY(window.fileName().isEmpty());
        QCOMPARE(window.windowTitle(), QStringLiteral("Anfragen an das Talvor[*]"));
    }

    // Printing over the file the other program holds is refused as well.
    {
        TfrmLumora window(prompts, {QStringLiteral("lumora")});
        prompts.printDialogAnswers = {printToFile(prompts, path("a.xml"))};
        trigger(window, "Drucken1");
        QVERIFY(prompts.errors.last().contains(QStringLiteral(" geöffnet. Bitte einen anderen Namen wählen.")));
    }

    first->kill();
    first->waitForFinished();
    QVERIFY(QFile::exists(lock));
    {
        // The program's own data folder: where the killed program noted its lock.
        const QString name = QCoreApplication::applicationName();
        QCoreApplication::setApplicationName(QStringLiteral("Lumora"));
        const auto restoreName = qScopeGuard([&name] { QCoreApplication::setApplicationName(name); });
        TfrmLumora window(prompts, {QStringLiteral("lumora")});
        QVERIFY(!QFile::exists(lock));
    }

    // A killed program's lock that was not noted is taken over when the file is opened.
    QProcess* second = startLumora(path("a.xml"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(lock), 20000);
    second->kill();
    second->waitForFinished();
    TfrmLumora window(prompts, {QStringLiteral("lumora"), path("a.xml")});
    QCOMPARE(prompts.lockedQuestions.size(), 1);
    QCOMPARE(window.fileName(), path("a.xml"));
    QCOMPARE(FileLock::readOwner(lock)->pid, QCoreApplication::applicationPid());
}

// "Strg+S, two letters, Enter, Enter" through the real dialogs: the file dialog's name completed to an existing
// inquiry, Enter in the overwrite question keeps it; Esc does too, and only Alt+J replaces it.
void TestSaveWindow::realOverwriteQuestionKeepsFileOnEnter_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("Enter") << int(Qt::Key_Return) << false;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << false;
    QTest::newRow("Alt+J") << int(Qt::Key_J) << true;
}

void TestSaveWindow::realOverwriteQuestionKeepsFileOnEnter()
{
    QFETCH(int, key);
    QFETCH(bool, replaced);
    writeInquiry(path("fertig.xml"), QStringLiteral("Fertig"));
    const QByteArray before = readAll(path("fertig.xml"));
    QtPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.pcAnfrage()->edit(Field::edStammOrt)->setText(QStringLiteral("Typed"));

    QString question;
    QString defaultButton;
    DialogAnswers answers({[this](QDialog* dialog) {
                               auto* files = qobject_cast<QFileDialog*>(dialog);
                               QVERIFY(files);
                               files->selectFile(path("fertig.xml"));
                               dialog->accept();
                           },
                           [&](QDialog* dialog) {
                               auto* box = qobject_cast<QMessageBox*>(dialog);
                               QVERIFY(box);
                               QTextDocument text;
                               text.setHtml(box->text());
                               question = text.toPlainText();
                               defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
                               if (key == Qt::Key_J) {
                                   // A mnemonic works in the active window only: press until the box answers.
                                   for (int attempt = 0; attempt < 5 && box->isVisible(); ++attempt) {
                                       box->activateWindow();
                                       QVERIFY(QTest::qWaitForWindowActive(box));
                                       press(box, Qt::Key_J, Qt::AltModifier);
                                       if (QTest::qWaitFor([box] { return !box->isVisible(); }, 1000)) {
                                           break;
                                       }
                                   }
                               } else {
                                   press(box, Qt::Key(key));
                               }
                           }});
    trigger(window, "Speichern1");
    QCOMPARE(answers.titles.value(1), QStringLiteral("Bestätigen"));
    QVERIFY2(question.contains(QStringLiteral("Die Datei existiert schon. Soll sie überschrieben werden?")),
             qPrintable(question));
    QVERIFY(question.contains(QStringLiteral("fertig.xml")));
    QCOMPARE(defaultButton, QStringLiteral("&Nein"));
    if (replaced) {
        QVERIFY(readAll(path("fertig.xml")).contains("<Text>Typed</Text>"));
        QVERIFY(!window.modified());
    } else {
        QCOMPARE(readAll(path("fertig.xml")), before);
        QVERIFY(window.modified());
    }
}

// The real boxes of the changed file and of the file open elsewhere: what Enter and Esc answer.
void TestSaveWindow::realQuestionsDefaults()
{
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QtPrompts prompts(&window);
    QStringList buttons;
    const auto answerWith = [&buttons](Qt::Key key) {
        return [&buttons, key](QDialog* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            QVERIFY(box);
            for (QAbstractButton* button : box->buttons()) {
                buttons << button->text();
            }
            press(box, key);
        };
    };
    {
        DialogAnswers answers({answerWith(Qt::Key_Return), answerWith(Qt::Key_Escape)});
        QCOMPARE(prompts.askOverwriteChanged(QStringLiteral("x")), Prompts::ChangedChoice::Keep);
        QCOMPARE(prompts.askOverwriteChanged(QStringLiteral("x")), Prompts::ChangedChoice::Keep);
    }
    buttons.sort();
    QCOMPARE(buttons, (QStringList{"&Ja", "&Ja", "&Nein", "&Nein", "Speichern &unter…", "Speichern &unter…"}));
    buttons.clear();
    {
        DialogAnswers answers({answerWith(Qt::Key_Return), answerWith(Qt::Key_Escape)});
        QCOMPARE(prompts.askOpenLocked(QStringLiteral("x")), Prompts::LockedChoice::ReadOnly);
        QCOMPARE(prompts.askOpenLocked(QStringLiteral("x")), Prompts::LockedChoice::Cancel);
        QCOMPARE(answers.titles.value(0), QStringLiteral("Anfrage geöffnet"));
    }
    buttons.sort();
    QCOMPARE(buttons, (QStringList{"&Schreibgeschützt öffnen", "&Schreibgeschützt öffnen", "&Trotzdem öffnen",
                                   "&Trotzdem öffnen", "Abbrechen", "Abbrechen"}));
}

QTEST_MAIN(TestSaveWindow)
#include "tst_savewindow.moc"
