#include "ScriptedPrompts.h"
#include "TestHome.h"

#include "app/RecoveryAutosave.h"
#include "app/RecoverySchedule.h"
#include "app/RecoveryStore.h"
#include "app/uFrmLumora.h"
#include "file/InquiryWriter.h"
#include "form/AnfrageNotebook.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The recovery copy: when it is written, who may take it, and what the window does with it. The time is driven
// by the test through the autosave's clock; every test has a recovery folder of its own.
class TestRecovery : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void schedule_data();
    void schedule();
    void typingWritesOnSchedule();
    void copyOwnedByOneProgram();
    void windowKeepsCopyWhileUnsaved_data();
    void windowKeepsCopyWhileUnsaved();
    void startOffersCopy_data();
    void startOffersCopy();
    void failedWriteSaysNothing();

private:
    QString folder() const { return RecoveryStore::defaultFolder(); }
    QStringList copies() const;
    // Leaves a copy as a program that was killed would: Ort "Kassel", bound to boundName.
    void leaveOrphan(const QString& boundName);

    std::unique_ptr<TestHome> m_home;
    // The user's inquiry files.
    std::unique_ptr<QTemporaryDir> m_data;
    qint64 m_now = 0;
};

QStringList TestRecovery::copies() const
{
    return QDir(folder()).entryList({QStringLiteral("*.xml")}, QDir::Files);
}

void TestRecovery::init()
{
    m_home.reset();
    m_home = std::make_unique<TestHome>();
    m_data = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid() && m_data->isValid());
    m_now = 0;
}

void TestRecovery::leaveOrphan(const QString& boundName)
{
    AnfrageNotebook notebook;
    notebook.ResetFields();
    notebook.edit(u"edStammOrt")->setText(QStringLiteral("Kassel"));
    RecoveryStore store;
    QVERIFY(store.write(notebook, boundName));
    // The store goes without removing its copy; its lock goes with it, as with a process that is killed.
}

void TestRecovery::schedule_data()
{
    QTest::addColumn<QList<qint64>>("changes");
    QTest::addColumn<qint64>("due");
    QTest::newRow("one change") << QList<qint64>{1000} << qint64(6000);
    QTest::newRow("a pause shorter than 5 s") << QList<qint64>{0, 4000} << qint64(9000);
    QList<qint64> typing;
    for (qint64 t = 0; t <= 40000; t += 1000) {
        typing << t;
    }
    QTest::newRow("typing goes on: 30 s after the first change") << typing << qint64(30000);
}

void TestRecovery::schedule()
{
    QFETCH(QList<qint64>, changes);
    QFETCH(qint64, due);
    RecoverySchedule schedule;
    QVERIFY(!schedule.pending());
    for (qint64 t : changes) {
        schedule.changed(t);
    }
    QVERIFY(schedule.pending());
    QCOMPARE(schedule.dueAt(), due);
    schedule.clear();
    QVERIFY(!schedule.pending());
}

void TestRecovery::typingWritesOnSchedule()
{
    AnfrageNotebook notebook;
    notebook.ResetFields();
    RecoveryStore store(folder());
    RecoveryAutosave autosave(store, notebook, [] { return QStringLiteral("/daten/anfrage.xml"); });
    autosave.setClock([this] { return m_now; });
    QCOMPARE(autosave.msUntilDue(), qint64(-1));

    // A keystroke every second for 40 s, then nothing: copies at 30 s and 5 s after the last keystroke.
    QList<qint64> written;
    for (m_now = 0; m_now <= 60000; m_now += 100) {
        if (m_now <= 40000 && m_now % 1000 == 0) {
            notebook.edit(u"edStammOrt")->setText(QString::number(m_now));
            autosave.changed();
            QVERIFY(autosave.msUntilDue() <= RecoverySchedule::QuietMs);
        }
        if (autosave.writeIfDue()) {
            written << m_now;
            QFile copy(store.ownInquiryPath());
            QVERIFY(copy.open(QIODevice::ReadOnly));
            QCOMPARE(copy.readAll(), InquiryXml(notebook));
        }
    }
    QCOMPARE(written, (QList<qint64>{30000, 45000}));
    QCOMPARE(autosave.msUntilDue(), qint64(-1));
    QFile name(folder() + '/' + QFileInfo(store.ownInquiryPath()).completeBaseName() + ".name");
    QVERIFY(name.open(QIODevice::ReadOnly));
    QCOMPARE(name.readAll(), QByteArray("/daten/anfrage.xml"));

    autosave.discard();
    QVERIFY(copies().isEmpty());
}

void TestRecovery::copyOwnedByOneProgram()
{
    AnfrageNotebook notebook;
    notebook.ResetFields();
    auto running = std::make_unique<RecoveryStore>(folder());
    QVERIFY(running->write(notebook, QString()));

    // A program that runs keeps its copy from every other.
    RecoveryStore second(folder());
    QVERIFY(second.claimOrphans().isEmpty());

    // Once it is gone, one other program may claim the copy, and only one.
    const QString path = running->ownInquiryPath();
    running.reset();
    const QList<RecoveryCopy> claimed = second.claimOrphans();
    QCOMPARE(claimed.size(), 1);
    QCOMPARE(claimed[0].inquiryPath, path);
    QVERIFY(claimed[0].boundFileName.isEmpty());
    RecoveryStore third(folder());
    QVERIFY(third.claimOrphans().isEmpty());

    // Adopted, it is the claimer's own copy: the next write replaces it, remove() deletes it.
    second.adopt(claimed[0]);
    QCOMPARE(second.ownInquiryPath(), path);
    QVERIFY(second.write(notebook, QStringLiteral("/x/y.xml")));
    QCOMPARE(copies().size(), 1);
    QVERIFY(third.claimOrphans().isEmpty());
    second.remove();
    QVERIFY(copies().isEmpty());

    // Released claims stay for a later start; discarded ones are gone.
    leaveOrphan(QString());
    QCOMPARE(third.claimOrphans().size(), 1);
    third.releaseClaims();
    const QList<RecoveryCopy> again = second.claimOrphans();
    QCOMPARE(again.size(), 1);
    second.discard(again[0]);
    QVERIFY(copies().isEmpty());
    QCOMPARE(QDir(folder()).entryList(QDir::Files), QStringList{QFileInfo(path).completeBaseName() + ".lock"});
}

void TestRecovery::windowKeepsCopyWhileUnsaved_data()
{
    QTest::addColumn<QString>("command"); // what follows the change; "" for none
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<bool>("kept");
    QTest::newRow("unsaved") << "" << QList<bool>{} << true;
    QTest::newRow("Save") << "Speichern1" << QList<bool>{} << false;
    QTest::newRow("New") << "Neu1" << QList<bool>{true} << false;
    QTest::newRow("New, No") << "Neu1" << QList<bool>{false} << true;
    QTest::newRow("Open") << "ffnen1" << QList<bool>{true} << false;
    QTest::newRow("close") << "close" << QList<bool>{true} << false;
    QTest::newRow("close, No") << "close" << QList<bool>{false} << true;
}

void TestRecovery::windowKeepsCopyWhileUnsaved()
{
    QFETCH(QString, command);
    QFETCH(QList<bool>, answers);
    QFETCH(bool, kept);

    const QString bound = m_data->filePath(QStringLiteral("anfrage.xml"));
    {
        AnfrageNotebook notebook;
        notebook.ResetFields();
        SaveInquiryFile(notebook, bound);
    }
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora"), bound});
    window.show();
    auto* autosave = window.findChild<RecoveryAutosave*>();
    QVERIFY(autosave);
    autosave->setClock([this] { return m_now; });

    QTest::keyClicks(window.pcAnfrage()->edit(u"edStammOrt"), QStringLiteral("Kassel"));
    QVERIFY(!autosave->writeIfDue());
    m_now += RecoverySchedule::QuietMs;
    QVERIFY(autosave->writeIfDue());
    QCOMPARE(copies().size(), 1);

    // Each answer to the question before the input is given up: true Verwerfen, false Abbrechen.
    for (const bool discard : answers) {
        prompts.saveChoices << (discard ? Prompts::SaveChoice::Discard : Prompts::SaveChoice::Cancel);
    }
    prompts.openAnswers = {bound};
    if (command == QLatin1String("close")) {
        window.close();
    } else if (!command.isEmpty()) {
        window.findChild<QAction*>(command)->trigger();
    }
    QCOMPARE(copies().size(), kept ? 1 : 0);
    QCOMPARE(autosave->msUntilDue(), qint64(-1));
}

void TestRecovery::startOffersCopy_data()
{
    QTest::addColumn<QString>("boundName");   // of the copy
    QTest::addColumn<bool>("withArgument");   // a command-line file, Ort "Fulda"
    QTest::addColumn<QList<bool>>("answers"); // to the recovery question, then Verwerfen (true) or Abbrechen
    QTest::addColumn<QString>("ortAfter");
    QTest::addColumn<QString>("fileAfter"); // "bound", "argument" or ""
    QTest::addColumn<QString>("titleAfter");
    QTest::addColumn<bool>("modifiedAfter");
    QTest::addColumn<bool>("copyLeft");

    const QString plain = QStringLiteral("Anfragen an das Talvor");
    const QString boundTitle = QStringLiteral("Anfragen an das Talvor : alt.xml");
    const QString argumentTitle = QStringLiteral("Anfragen an das Talvor : argument.xml");
    using B = QList<bool>;
    // clang-format off
    QTest::newRow("Ja restores bound")       << "alt.xml" << false << B{true} << "Kassel" << "bound" << boundTitle << true << true;
    QTest::newRow("Ja restores without file") << "" << false << B{true} << "Kassel" << "" << plain << true << true;
    QTest::newRow("Nein deletes")            << "alt.xml" << false << B{false} << "" << "" << plain << false << false;
    QTest::newRow("Nein, then the file")     << "alt.xml" << true << B{false} << "Fulda" << "argument" << argumentTitle << false << false;
    QTest::newRow("Ja, then keep it")        << "alt.xml" << true << B{true, false} << "Kassel" << "bound" << boundTitle << true << true;
    QTest::newRow("Ja, then the file")       << "alt.xml" << true << B{true, true} << "Fulda" << "argument" << argumentTitle << false << false;
    // clang-format on
}

void TestRecovery::startOffersCopy()
{
    QFETCH(QString, boundName);
    QFETCH(bool, withArgument);
    QFETCH(QList<bool>, answers);
    QFETCH(QString, ortAfter);
    QFETCH(QString, fileAfter);
    QFETCH(QString, titleAfter);
    QFETCH(bool, modifiedAfter);
    QFETCH(bool, copyLeft);

    const QString boundPath = boundName.isEmpty() ? QString() : m_data->filePath(boundName);
    leaveOrphan(boundPath);
    const QDateTime savedAt = QFileInfo(folder() + '/' + copies().value(0)).lastModified();
    const QString argument = m_data->filePath(QStringLiteral("argument.xml"));
    {
        AnfrageNotebook notebook;
        notebook.ResetFields();
        notebook.edit(u"edStammOrt")->setText(QStringLiteral("Fulda"));
        SaveInquiryFile(notebook, argument);
    }

    ScriptedPrompts prompts;
    prompts.confirmAnswers = answers.mid(0, 1);
    if (answers.size() > 1) {
        prompts.saveChoices = {answers[1] ? Prompts::SaveChoice::Discard : Prompts::SaveChoice::Cancel};
    }
    QStringList arguments{QStringLiteral("lumora")};
    if (withArgument) {
        arguments << argument;
    }
    TfrmLumora window(prompts, arguments);

    QCOMPARE(prompts.confirmations.size() + prompts.saveQuestions.size(), answers.size());
    const QString question = prompts.confirmations.value(0);
    QVERIFY2(QRegularExpression(QStringLiteral("^Es wurde eine nicht gespeicherte Anfrage gefunden \\(Stand: "
                                               "\\S+ \\S+\\)\\. Wiederherstellen\\?$"))
                 .match(question)
                 .hasMatch(),
             qPrintable(question));
    if (QLocale::system().language() == QLocale::C) {
        QVERIFY2(question.contains(savedAt.toString(QStringLiteral("dd.MM.yy hh:mm"))), qPrintable(question));
    }
    if (answers.size() > 1) {
        QCOMPARE(prompts.saveQuestions.value(0),
                 QStringLiteral("Die Anfrage enthält nicht gespeicherte Eingaben. Sollen sie gespeichert werden?"));
    }
    // The command-line file is opened after the question: its completeness message comes last.
    QCOMPARE(prompts.events.value(0), QStringLiteral("confirm"));

    QCOMPARE(window.pcAnfrage()->edit(u"edStammOrt")->text(), ortAfter);
    QCOMPARE(window.fileName(), fileAfter == QLatin1String("bound")      ? boundPath
                                : fileAfter == QLatin1String("argument") ? argument
                                                                         : QString());
    QCOMPARE(window.windowTitle(), titleAfter);
    QCOMPARE(window.modified(), modifiedAfter);
    QCOMPARE(copies().size(), copyLeft ? 1 : 0);
    if (copyLeft) {
        // Restored, the copy is this program's own: no other program may take it.
        RecoveryStore other(folder());
        QVERIFY(other.claimOrphans().isEmpty());
    }
}

void TestRecovery::failedWriteSaysNothing()
{
    // The recovery folder cannot be made: a file stands where it should be.
    QDir().mkpath(QFileInfo(folder()).path());
    QFile blocker(folder());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    auto* autosave = window.findChild<RecoveryAutosave*>();
    autosave->setClock([this] { return m_now; });
    QTest::keyClicks(window.pcAnfrage()->edit(u"edStammOrt"), QStringLiteral("Kassel"));
    m_now += RecoverySchedule::QuietMs;
    QVERIFY(!autosave->writeIfDue());
    QVERIFY(prompts.events.isEmpty());
    QVERIFY(window.modified());
    QCOMPARE(window.pcAnfrage()->edit(u"edStammOrt")->text(), QStringLiteral("Kassel"));
}

QTEST_MAIN(TestRecovery)
#include "tst_recovery.moc"
