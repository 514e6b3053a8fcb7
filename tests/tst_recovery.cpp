#include "InquiryTestSupport.h"
#include "ScriptedPrompts.h"
#include "TestHome.h"

#include "app/QtPrompts.h"
#include "app/RecoveryAutosave.h"
#include "app/RecoveryOffer.h"
#include "app/RecoverySchedule.h"
#include "app/RecoveryStore.h"
#include "app/uFrmLumora.h"
#include "file/InquiryWriter.h"
#include "form/AnfrageNotebook.h"
#include "form/FieldAccess.h"
#include "inquiry/FieldRules.h"
#include "inquiry/Inquiry.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QLockFile>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>

#include <memory>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

Q_DECLARE_METATYPE(RecoveryChoice)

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
    void questionSaysWhichInquiry_data();
    void questionSaysWhichInquiry();
    void copiesOfferedOneAfterAnother();
    void offerBoxAnswers_data();
    void offerBoxAnswers();
    void copyNamesItsFileAbsolutely();
    void unreadableCopySetAside_data();
    void unreadableCopySetAside();
    void unreadableLockLeftBehind_data();
    void unreadableLockLeftBehind();
    void latestCopyWins();
    void removalWinsOverWriteInHand();
    void endingFinishesWriteInHand();
    void failedWriteSaysNothing();
    void nameThatIsNoFileIsPassedOver_data();
    void nameThatIsNoFileIsPassedOver();

private:
    QString folder() const { return RecoveryStore::defaultFolder(); }
    QStringList copies() const;
    // Leaves a copy as a program that was killed would: Ort "Kassel", institution and problem description as given,
    // bound to boundName. Returns the copy's path.
    QString leaveOrphan(const QString& boundName, const QString& institution = QStringLiteral("Klinikum Kassel"),
                        const QString& problem = QStringLiteral("Kodierung der Beatmung"));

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

QString TestRecovery::leaveOrphan(const QString& boundName, const QString& institution, const QString& problem)
{
    Inquiry notebook;
    FieldRules(notebook).ResetFields();
    FieldRules(notebook).setText(Field::edStammOrt, QStringLiteral("Kassel"));
    FieldRules(notebook).setText(Field::edStammInstitution, institution);
    FieldRules(notebook).setText(Field::memProblembeschreibung, problem);
    RecoveryStore store;
    if (!store.write(notebook, boundName)) {
        qWarning("no copy written");
    }
    // The store goes without removing its copy (once it is written); its lock goes with it, as with a process that
    // is killed.
    return store.ownInquiryPath();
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
    Inquiry notebook;
    FieldRules(notebook).ResetFields();
    RecoveryStore store(folder());
    RecoveryAutosave autosave(
        store, [&notebook] { return notebook; }, [] { return QStringLiteral("/daten/anfrage.xml"); });
    autosave.setClock([this] { return m_now; });
    QCOMPARE(autosave.msUntilDue(), qint64(-1));

    // A keystroke every second for 40 s, then nothing: copies at 30 s and 5 s after the last keystroke.
    QList<qint64> written;
    for (m_now = 0; m_now <= 60000; m_now += 100) {
        if (m_now <= 40000 && m_now % 1000 == 0) {
            // Each copy holds the memo as it is now, also when only the memo changed since the last one.
            if (m_now % 3000 == 0) {
                FieldRules(notebook).setText(Field::memProblembeschreibung,
                                             QString::number(m_now) + QStringLiteral("\r\nzweite Zeile\r\n"));
            } else {
                FieldRules(notebook).setText(Field::edStammOrt, QString::number(m_now));
            }
            autosave.changed();
            QVERIFY(autosave.msUntilDue() <= RecoverySchedule::QuietMs);
        }
        if (autosave.writeIfDue()) {
            written << m_now;
            store.waitForWrites();
            QFile copy(store.ownInquiryPath());
            QVERIFY(copy.open(QIODevice::ReadOnly));
            QCOMPARE(copy.readAll(), inquiryXml(notebook));
        }
    }
    QCOMPARE(written, (QList<qint64>{30000, 45000}));
    QCOMPARE(autosave.msUntilDue(), qint64(-1));
    QFile name(folder() + '/' + QFileInfo(store.ownInquiryPath()).completeBaseName() + ".name");
    QVERIFY(name.open(QIODevice::ReadOnly));
    // The name is kept absolute: on Windows the path gains its drive.
    QCOMPARE(name.readAll(), QFileInfo(QStringLiteral("/daten/anfrage.xml")).absoluteFilePath().toUtf8());

    autosave.discard();
    QVERIFY(copies().isEmpty());
}

void TestRecovery::copyOwnedByOneProgram()
{
    Inquiry notebook;
    FieldRules(notebook).ResetFields();
    auto running = std::make_unique<RecoveryStore>(folder());
    QVERIFY(running->write(notebook, QString()));
    running->waitForWrites();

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
    QTest::newRow("Save as") << "Speichernunter1" << QList<bool>{} << false;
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
        Inquiry notebook;
        FieldRules(notebook).ResetFields();
        SaveInquiryFile(notebook, bound);
    }
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora"), bound});
    window.show();
    auto* autosave = window.findChild<RecoveryAutosave*>();
    QVERIFY(autosave);
    autosave->setClock([this] { return m_now; });

    QTest::keyClicks(window.pcAnfrage()->edit(Field::edStammOrt), QStringLiteral("Kassel"));
    QVERIFY(!autosave->writeIfDue());
    m_now += RecoverySchedule::QuietMs;
    QVERIFY(autosave->writeIfDue());
    QTRY_COMPARE(copies().size(), 1);

    // Each answer to the question before the input is given up: true Verwerfen, false Abbrechen.
    for (const bool discard : answers) {
        prompts.saveChoices << (discard ? Prompts::SaveChoice::Discard : Prompts::SaveChoice::Cancel);
    }
    prompts.openAnswers = {bound};
    prompts.saveAnswers = {m_data->filePath(QStringLiteral("neu.xml"))};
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
    QTest::addColumn<QString>("boundName");     // of the copy
    QTest::addColumn<bool>("withArgument");     // a command-line file, Ort "Fulda"
    QTest::addColumn<RecoveryChoice>("choice"); // the answer to the offer
    QTest::addColumn<QList<bool>>("confirms");  // then to the save question: Verwerfen (true) or Abbrechen
    QTest::addColumn<QString>("ortAfter");
    QTest::addColumn<QString>("fileAfter"); // "bound", "argument" or ""
    QTest::addColumn<QString>("titleAfter");
    QTest::addColumn<bool>("modifiedAfter");
    QTest::addColumn<bool>("copyLeft");

    const QString plain = QStringLiteral("Anfragen an das Talvor");
    const QString boundTitle = QStringLiteral("Anfragen an das Talvor : alt.xml");
    const QString argumentTitle = QStringLiteral("Anfragen an das Talvor : argument.xml");
    const auto restore = RecoveryChoice::Restore;
    const auto discard = RecoveryChoice::Discard;
    const auto keep = RecoveryChoice::Keep;
    using B = QList<bool>;
    // clang-format off
    QTest::newRow("restores bound")         << "alt.xml" << false << restore << B{} << "Kassel" << "bound" << boundTitle << true << true;
    QTest::newRow("restores without file")  << "" << false << restore << B{} << "Kassel" << "" << plain << true << true;
    QTest::newRow("Verwerfen deletes")      << "alt.xml" << false << discard << B{} << "" << "" << plain << false << false;
    QTest::newRow("Esc keeps")              << "alt.xml" << false << keep << B{} << "" << "" << plain << false << true;
    QTest::newRow("Verwerfen, then the file") << "alt.xml" << true << discard << B{} << "Fulda" << "argument" << argumentTitle << false << false;
    QTest::newRow("Esc, then the file")     << "alt.xml" << true << keep << B{} << "Fulda" << "argument" << argumentTitle << false << true;
    QTest::newRow("restored, then kept")    << "alt.xml" << true << restore << B{false} << "Kassel" << "bound" << boundTitle << true << true;
    QTest::newRow("restored, then the file") << "alt.xml" << true << restore << B{true} << "Fulda" << "argument" << argumentTitle << false << false;
    // clang-format on
}

void TestRecovery::startOffersCopy()
{
    QFETCH(QString, boundName);
    QFETCH(bool, withArgument);
    QFETCH(RecoveryChoice, choice);
    QFETCH(QList<bool>, confirms);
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
        Inquiry notebook;
        FieldRules(notebook).ResetFields();
        FieldRules(notebook).setText(Field::edStammOrt, QStringLiteral("Fulda"));
        SaveInquiryFile(notebook, argument);
    }

    ScriptedPrompts prompts;
    prompts.recoveryAnswers = {choice};
    for (const bool discard : confirms) {
        prompts.saveChoices.append(discard ? Prompts::SaveChoice::Discard : Prompts::SaveChoice::Cancel);
    }
    QStringList arguments{QStringLiteral("lumora")};
    if (withArgument) {
        arguments << argument;
    }
    TfrmLumora window(prompts, arguments);

    QCOMPARE(prompts.recoveryOffers.size(), 1);
    const QString question = prompts.recoveryOffers[0];
    QVERIFY2(QRegularExpression(QStringLiteral("^Es wurde eine nicht gespeicherte Anfrage gefunden \\(Stand: "
                                               "\\S+ \\S+\\)\\.\n"))
                 .match(question)
                 .hasMatch(),
             qPrintable(question));
    if (QLocale::system().language() == QLocale::C) {
        QVERIFY2(question.contains(savedAt.toString(QStringLiteral("dd.MM.yy hh:mm"))), qPrintable(question));
    }
    QCOMPARE(prompts.saveQuestions.size(), confirms.size());
    if (!confirms.isEmpty()) {
        QCOMPARE(prompts.saveQuestions[0],
                 QStringLiteral("Die Anfrage enthält nicht gespeicherte Eingaben. Sollen sie gespeichert werden?"));
    }
    // The command-line file is opened after the question: its completeness message comes last.
    QCOMPARE(prompts.events.value(0), QStringLiteral("recovery"));

    QCOMPARE(window.pcAnfrage()->edit(Field::edStammOrt)->text(), ortAfter);
    QCOMPARE(window.fileName(), fileAfter == QLatin1String("bound")      ? boundPath
                                : fileAfter == QLatin1String("argument") ? argument
                                                                         : QString());
    QCOMPARE(window.windowTitle(), titleAfter + "[*]");
    QCOMPARE(window.modified(), modifiedAfter);
    QCOMPARE(window.isWindowModified(), modifiedAfter);
    // Nothing the offer showed is written as this program's copy.
    if (choice != RecoveryChoice::Restore) {
        QCOMPARE(window.findChild<RecoveryAutosave*>()->msUntilDue(), qint64(-1));
    }
    QCOMPARE(copies().size(), copyLeft ? 1 : 0);
    if (copyLeft) {
        // Restored, the copy is this program's own: no other program may take it. Kept, it waits for the next start.
        RecoveryStore other(folder());
        QCOMPARE(other.claimOrphans().size(), choice == RecoveryChoice::Keep ? 1 : 0);
    }
}

void TestRecovery::questionSaysWhichInquiry_data()
{
    QTest::addColumn<QString>("boundName");
    QTest::addColumn<QString>("institution");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("lines"); // after the first

    const QString file = QDir::toNativeSeparators(QStringLiteral("/daten/anfrage.xml"));
    const QString answers = QStringLiteral("Wiederherstellen holt die Anfrage zurück. Verwerfen löscht die "
                                           "Sicherungskopie endgültig. Mit Esc bleibt sie für den nächsten Start "
                                           "erhalten.");
    const QString longProblem = QStringLiteral("Bei Patienten ≥ 75 Jahre\r\n\r\nmit   Beatmung über 95 Stunden wird "
                                               "die Hauptdiagnose strittig kodiert, wenn die Verlegung erfolgt");
    QTest::newRow("bound") << "/daten/anfrage.xml"
                           << "Klinikum Kassel"
                           << "Kodierung der Beatmung" << 1
                           << QStringList{"",
                                          "Datei: " + file,
                                          "Institution: Klinikum Kassel",
                                          "Problembeschreibung: Kodierung der Beatmung",
                                          "",
                                          answers};
    QTest::newRow("new inquiry, empty fields")
        << ""
        << ""
        << "" << 1 << QStringList{"",
                                  "Es ist eine neue, noch nicht gespeicherte Anfrage.",
                                  "Institution: (leer)",
                                  "Problembeschreibung: (leer)",
                                  "",
                                  answers};
    QTest::newRow("long description: its first words")
        << ""
        << "<b>Klinik</b>" << longProblem << 1
        << QStringList{"",
                       "Es ist eine neue, noch nicht gespeicherte Anfrage.",
                       "Institution: <b>Klinik</b>",
                       "Problembeschreibung: Bei Patienten ≥ 75 Jahre mit Beatmung über 95 Stunden wird die "
                       "Hauptdiagnose …",
                       "",
                       answers};
}

void TestRecovery::questionSaysWhichInquiry()
{
    QFETCH(QString, boundName);
    QFETCH(QString, institution);
    QFETCH(QString, problem);
    QFETCH(int, count);
    QFETCH(QStringList, lines);

    Inquiry contents;
    FieldRules(contents).ResetFields();
    FieldRules(contents).setText(Field::edStammInstitution, institution);
    FieldRules(contents).setText(Field::memProblembeschreibung, problem);
    const RecoveryCopy copy{QStringLiteral("id"), QStringLiteral("/x/id.xml"), boundName, QDateTime::currentDateTime()};
    const QStringList question = recoveryQuestion(copy, contents, 1, count).split(QLatin1Char('\n'));
    QCOMPARE(question.mid(1), lines);
}

// Several programs ended without saving: their copies are offered newest first, one after another, until one is
// restored; the rest stay for a later start.
void TestRecovery::copiesOfferedOneAfterAnother()
{
    // Oldest first.
    const QStringList institutions{QStringLiteral("Klinik 1"), QStringLiteral("Klinik 2"), QStringLiteral("Klinik 3"),
                                   QStringLiteral("Klinik 4")};
    QStringList paths;
    for (int i = 0; i < institutions.size(); ++i) {
        paths << leaveOrphan(QString(), institutions[i]);
        QFile copy(paths.last());
        QVERIFY(copy.open(QIODevice::ReadWrite));
        QVERIFY(
            copy.setFileTime(QDateTime::currentDateTime().addSecs(60 * (i - 10)), QFileDevice::FileModificationTime));
    }

    ScriptedPrompts prompts;
    prompts.recoveryAnswers = {RecoveryChoice::Keep, RecoveryChoice::Discard, RecoveryChoice::Restore};
    TfrmLumora window(prompts, {QStringLiteral("lumora")});

    QCOMPARE(prompts.recoveryOffers.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QString offer = prompts.recoveryOffers[i];
        QVERIFY2(offer.startsWith(QStringLiteral("Nicht gespeicherte Anfrage %1 von 4 gefunden (Stand: ").arg(i + 1)),
                 qPrintable(offer));
        QVERIFY2(offer.contains(QStringLiteral("Institution: ") + institutions[3 - i]), qPrintable(offer));
    }
    QCOMPARE(window.pcAnfrage()->edit(Field::edStammInstitution)->text(), institutions[1]);
    QVERIFY(window.modified());
    QVERIFY(QFile::exists(paths[3]));  // kept
    QVERIFY(!QFile::exists(paths[2])); // discarded
    QVERIFY(QFile::exists(paths[1]));  // restored, now the window's own
    QVERIFY(QFile::exists(paths[0]));  // not asked about
    RecoveryStore later(folder());
    const QList<RecoveryCopy> left = later.claimOrphans();
    QCOMPARE(left.size(), 2);
    QCOMPARE(left[0].inquiryPath, paths[3]);
    QCOMPARE(left[1].inquiryPath, paths[0]);
}

void TestRecovery::offerBoxAnswers_data()
{
    QTest::addColumn<QString>("answer"); // a key, or the button clicked
    QTest::addColumn<RecoveryChoice>("choice");
    QTest::newRow("Return") << "Return" << RecoveryChoice::Restore;
    QTest::newRow("Esc") << "Esc" << RecoveryChoice::Keep;
    QTest::newRow("Verwerfen") << "&Verwerfen" << RecoveryChoice::Discard;
}

// The real box: the window's child with the two buttons, Wiederherstellen the default, and Esc keeping the copy.
void TestRecovery::offerBoxAnswers()
{
    QFETCH(QString, answer);
    QFETCH(RecoveryChoice, choice);

    QWidget window;
    QtPrompts prompts(&window);
    QWidget* parent = nullptr;
    QStringList buttons;
    QString text;
    QTimer::singleShot(0, &window, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        parent = box->parentWidget();
        text = box->text();
        for (QAbstractButton* button : box->buttons()) {
            if (button->isVisible()) {
                buttons << button->text() + (button == box->defaultButton() ? QStringLiteral(" (default)") : "");
            }
            if (button->text() == answer) {
                button->click();
            }
        }
        if (answer == QLatin1String("Return")) {
            QTest::keyClick(box, Qt::Key_Return);
        } else if (answer == QLatin1String("Esc")) {
            QTest::keyClick(box, Qt::Key_Escape);
        }
        const bool answered = !box->isVisible();
        if (!answered) {
            box->reject();
        }
        QVERIFY(answered);
    });
    QCOMPARE(prompts.offerRecovery(QStringLiteral("Kassel & <b>Fulda</b>")), choice);
    QCOMPARE(parent, &window);
    QVERIFY(window.isVisible());
    QVERIFY2(QTextDocumentFragment::fromHtml(text).toPlainText() == QStringLiteral("Kassel & <b>Fulda</b>"),
             qPrintable(text));
    QCOMPARE(buttons, (QStringList{"&Wiederherstellen (default)", "&Verwerfen"}));
}

// A program started with a file name relative to its working folder writes the absolute name into its copy, so
// that a program started in another folder restores the copy bound to the same file.
void TestRecovery::copyNamesItsFileAbsolutely()
{
    {
        Inquiry notebook;
        FieldRules(notebook).ResetFields();
        SaveInquiryFile(notebook, m_data->filePath(QStringLiteral("anfrage.xml")));
    }
    const QString startFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_data->path()));
    {
        ScriptedPrompts prompts;
        TfrmLumora window(prompts, {QStringLiteral("lumora"), QStringLiteral("anfrage.xml")});
        auto* autosave = window.findChild<RecoveryAutosave*>();
        autosave->setClock([this] { return m_now; });
        QTest::keyClicks(window.pcAnfrage()->edit(Field::edStammOrt), QStringLiteral("Kassel"));
        m_now += RecoverySchedule::QuietMs;
        QVERIFY(autosave->writeIfDue());
        // The window goes without closing, as in a crash; its copy is finished first.
    }
    QTemporaryDir elsewhere;
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    ScriptedPrompts prompts;
    prompts.recoveryAnswers = {RecoveryChoice::Restore};
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    QDir::setCurrent(startFolder);
    QCOMPARE(window.fileName(), QFileInfo(m_data->filePath(QStringLiteral("anfrage.xml"))).absoluteFilePath());
    QCOMPARE(window.pcAnfrage()->edit(Field::edStammOrt)->text(), QStringLiteral("Kassel"));
}

void TestRecovery::unreadableCopySetAside_data()
{
    QTest::addColumn<QByteArray>("from"); // replaced in the copy
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QString>("reason"); // the start of the reader's message
    QTest::newRow("another version") << QByteArray("anfrage\" version=\"1.0\"")
                                     << QByteArray("anfrage\" version=\"2.0\"") << "Unbekanntes Dateiformat";
    QTest::newRow("not well-formed") << QByteArray("</ANFRAGE>") << QByteArray("</ANFRA") << "";
    QTest::newRow("element without a name")
        << QByteArray("<Edit name=\"edStammOrt\">") << QByteArray("<Edit>") << "Linie";
}

// A copy that cannot be read is never deleted nor overwritten: it is set aside where no start offers it again, the
// message says which copy it is and where it went, and the window starts empty, bound to nothing and unmodified.
void TestRecovery::unreadableCopySetAside()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QString, reason);

    const QString bound = m_data->filePath(QStringLiteral("alt.xml"));
    const QString path = leaveOrphan(bound);
    QFile copy(path);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QByteArray bytes = copy.readAll();
    copy.close();
    QVERIFY(bytes.contains(from));
    bytes.replace(from, to);
    QVERIFY(copy.open(QIODevice::WriteOnly | QIODevice::Truncate));
    copy.write(bytes);
    copy.close();

    ScriptedPrompts prompts;
    prompts.recoveryAnswers = {RecoveryChoice::Restore};
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    const QString aside = folder() + QStringLiteral("/beschaedigt/") + QFileInfo(path).fileName();
    QCOMPARE(prompts.events, QStringList{"error"});
    const QString message = prompts.errors.value(0);
    QVERIFY2(message.startsWith(QStringLiteral("Die Sicherungskopie %1 kann nicht gelesen werden:\n%2")
                                    .arg(QDir::toNativeSeparators(path), reason)),
             qPrintable(message));
    QVERIFY2(message.contains(QDir::toNativeSeparators(bound)), qPrintable(message));
    QVERIFY2(message.endsWith(QStringLiteral("Sie wurde nach %1 verschoben und wird nicht mehr angeboten.")
                                  .arg(QDir::toNativeSeparators(aside))),
             qPrintable(message));

    QFile setAside(aside);
    QVERIFY(setAside.open(QIODevice::ReadOnly));
    QCOMPARE(setAside.readAll(), bytes);
    QVERIFY(copies().isEmpty());
    QVERIFY(window.fileName().isEmpty());
    QVERIFY(!window.modified());
    QVERIFY(changedFields(*window.pcAnfrage()).isEmpty());
    QCOMPARE(window.findChild<RecoveryAutosave*>()->msUntilDue(), qint64(-1));
    RecoveryStore later(folder());
    QVERIFY(later.claimOrphans().isEmpty());
}

void TestRecovery::unreadableLockLeftBehind_data()
{
    QTest::addColumn<QByteArray>("lock"); // what the lock file holds
    QTest::addColumn<bool>("held");       // by a running program
    QTest::addColumn<bool>("claimed");
    QTest::newRow("empty") << QByteArray() << false << true;
    QTest::newRow("garbled") << QByteArray("\x01\xff kaputt\n") << false << true;
#ifndef Q_OS_WIN // Windows lets nobody else write a lock file that is held
    QTest::newRow("garbled, held") << QByteArray("kaputt") << true << false;
#endif
}

// A lock file that a crash or a full disk left empty or cut short says nothing of its program; when no process
// holds it, its copy was left behind like any other.
void TestRecovery::unreadableLockLeftBehind()
{
    QFETCH(QByteArray, lock);
    QFETCH(bool, held);
    QFETCH(bool, claimed);

    Inquiry notebook;
    FieldRules(notebook).ResetFields();
    auto running = std::make_unique<RecoveryStore>(folder());
    QVERIFY(running->write(notebook, QString()));
    running->waitForWrites();
    const QString lockPath = running->ownInquiryPath().chopped(4) + QStringLiteral(".lock");
    if (!held) {
        running.reset();
        QVERIFY(!QFile::exists(lockPath));
    }
    QFile file(lockPath);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(lock);
    file.close();

    RecoveryStore other(folder());
    QCOMPARE(other.claimOrphans().size(), claimed ? 1 : 0);
}

namespace {

// An inquiry whose memo takes a while to write, so that what follows comes while it is being written.
void fillLarge(Inquiry& notebook, const QString& mark)
{
    FieldRules(notebook).ResetFields();
    FieldRules(notebook).setText(Field::edStammOrt, mark);
    FieldRules(notebook).setText(Field::memProblembeschreibung, QString(8 << 20, QLatin1Char('x')));
}

} // namespace

// A copy handed in after another is the one that stays, however long the first one takes.
void TestRecovery::latestCopyWins()
{
    Inquiry notebook;
    fillLarge(notebook, QStringLiteral("erste"));
    RecoveryStore store(folder());
    QVERIFY(store.write(notebook, QString()));
    FieldRules(notebook).ResetFields();
    FieldRules(notebook).setText(Field::edStammOrt, QStringLiteral("zweite"));
    const QByteArray latest = inquiryXml(notebook);
    QVERIFY(store.write(notebook, QStringLiteral("/daten/zweite.xml")));
    store.waitForWrites();
    QFile copy(store.ownInquiryPath());
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), latest);
    QFile name(store.ownInquiryPath().chopped(4) + QStringLiteral(".name"));
    QVERIFY(name.open(QIODevice::ReadOnly));
    QCOMPARE(name.readAll(), QFileInfo(QStringLiteral("/daten/zweite.xml")).absoluteFilePath().toUtf8());
}

// Save, New, Open and closing remove the copy at once, also while one is being written: it never appears later.
void TestRecovery::removalWinsOverWriteInHand()
{
    Inquiry notebook;
    fillLarge(notebook, QStringLiteral("Kassel"));
    RecoveryStore store(folder());
    QVERIFY(store.write(notebook, QString()));
    // Once the copy is being written into its temporary file.
    QElapsedTimer waited;
    waited.start();
    const QDir recovery(folder());
    while (recovery.entryList({QStringLiteral("*.xml.*")}, QDir::Files | QDir::Hidden).isEmpty() &&
           copies().isEmpty() && waited.elapsed() < 10000) {
    }
    store.remove();
    QVERIFY(copies().isEmpty());
    store.waitForWrites();
    QVERIFY(copies().isEmpty());
    QCOMPARE(QDir(folder()).entryList(QDir::Files | QDir::Hidden).size(), 1); // the lock; no temporary file
}

// A program that ends while its copy is being written (a session that logs out) finishes the copy first.
void TestRecovery::endingFinishesWriteInHand()
{
    Inquiry notebook;
    fillLarge(notebook, QStringLiteral("Kassel"));
    QString path;
    {
        RecoveryStore store(folder());
        QVERIFY(store.write(notebook, QString()));
        path = store.ownInquiryPath();
    }
    QFile copy(path);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), inquiryXml(notebook));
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
    QTest::keyClicks(window.pcAnfrage()->edit(Field::edStammOrt), QStringLiteral("Kassel"));
    m_now += RecoverySchedule::QuietMs;
    QVERIFY(!autosave->writeIfDue());
    QVERIFY(prompts.events.isEmpty());
    QVERIFY(window.modified());
    QCOMPARE(window.pcAnfrage()->edit(Field::edStammOrt)->text(), QStringLiteral("Kassel"));
}

void TestRecovery::nameThatIsNoFileIsPassedOver_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("pipe") << "pipe";
    QTest::newRow("link to /dev/zero") << "zero";
    QTest::newRow("larger than any name") << "large";
}

// The copy's name file is read at the start, before the window appears: whatever stands in its place, the window
// appears and offers the copy, restored without a file.
void TestRecovery::nameThatIsNoFileIsPassedOver()
{
#ifndef Q_OS_UNIX
    QSKIP("pipes and /dev/zero are Unix's");
#else
    QFETCH(QString, kind);
    const QString copy = leaveOrphan(m_data->filePath(QStringLiteral("anfrage.xml")));
    const QString name = copy.chopped(4) + QStringLiteral(".name");
    QVERIFY(QFile::remove(name));
    const QByteArray path = QFile::encodeName(name);
    if (kind == QLatin1String("pipe")) {
        QCOMPARE(::mkfifo(path.constData(), 0600), 0);
    } else if (kind == QLatin1String("zero")) {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), name));
    } else {
        QFile large(name);
        QVERIFY(large.open(QIODevice::WriteOnly));
        QVERIFY(large.resize(256 * 1024 * 1024));
    }
    ScriptedPrompts prompts;
    prompts.recoveryAnswers = {RecoveryChoice::Restore};
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    QCOMPARE(prompts.recoveryOffers.size(), 1);
    QCOMPARE(window.fileName(), QString());
    QCOMPARE(window.pcAnfrage()->edit(Field::edStammOrt)->text(), QStringLiteral("Kassel"));
#endif
}

QTEST_MAIN(TestRecovery)
#include "tst_recovery.moc"
