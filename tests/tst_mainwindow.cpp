#include "InquiryTestSupport.h"
#include "ScriptedPrompts.h"

#include "app/uFrmLumora.h"
#include "file/InquiryWriter.h"
#include "form/AnfrageNotebook.h"
#include "form/MemoEdit.h"
#include "inquiry/FieldRules.h"
#include "inquiry/Inquiry.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPageLayout>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void startState();
    void menu();
    void closeQuestion_data();
    void closeQuestion();
    void newInquiry_data();
    void newInquiry();
    void newInquiryWithMasterData_data();
    void newInquiryWithMasterData();
    void titleMarksUnsavedInput();
    void infoDialogCaption();
    void printerSetupCancelChangesNothing();
};

void TestMainWindow::startState()
{
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    QCOMPARE(window.windowTitle(), QStringLiteral("Anfragen an das Talvor[*]"));
    QCOMPARE(window.pcAnfrage()->currentIndex(), 1);
    QVERIFY(!window.modified());
    QVERIFY(window.fileName().isEmpty());
    QVERIFY(!window.pcAnfrage()->memo(Field::memHintergrundSonstigesKategorie)->isEnabled());
    QVERIFY(window.pcAnfrage()->checkBox(Field::cbHintergrundKeinStreitfall)->isEnabled());
    QCOMPARE(window.centralWidget(), window.pcAnfrage());
    QVERIFY(prompts.events.isEmpty());
}

void TestMainWindow::menu()
{
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    const QList<QAction*> menus = window.menuBar()->actions();
    QCOMPARE(menus.size(), 3);
    QCOMPARE(menus[0]->text(), QStringLiteral("&Datei"));
    QCOMPARE(menus[2]->text(), QStringLiteral("&Info"));
    QCOMPARE(menus[2]->menu()->objectName(), QStringLiteral("Hilfe2"));

    // The access letters, and the keys of every desktop program beside them.
    QStringList captions;
    for (QAction* action : menus[0]->menu()->actions()) {
        if (action->isSeparator()) {
            captions << QStringLiteral("-");
            continue;
        }
        const QString keys = action->shortcut().toString(QKeySequence::PortableText);
        captions << action->objectName() + ' ' + action->text() + (keys.isEmpty() ? QString() : ' ' + keys);
    }
    QCOMPARE(captions, (QStringList{
                           "Neu1 &Neu Ctrl+N",
                           "NeueAnfragemitdiesenStammdaten1 Neue Anfrage mit diesen S&tammdaten",
                           "ffnen1 Ö&ffnen... Ctrl+O",
                           "Zuletztgeffnet1Action &Zuletzt geöffnet",
                           "Speichern1 &Speichern Ctrl+S",
                           "Speichernunter1 Speichern &unter... Ctrl+Shift+S",
                           "PerEMailsenden1 Per E-&Mail senden…",
                           "GesendeteAnfragen1 &Gesendete Anfragen…",
                           "AlsPDFspeichern1 Als &PDF speichern… Ctrl+Shift+E",
                           "-",
                           "Drucken1 &Drucken... Ctrl+P",
                           "Druckvorschau1 Druck&vorschau...",
                           "Druckereinrichtung1 Drucker&einrichtung...",
                           "-",
                           "Beenden1 &Beenden",
                       }));
    QCOMPARE(menus[2]->menu()->actions().first()->text(), QStringLiteral("In&fo..."));
    QVERIFY(menus[2]->menu()->actions().first()->shortcut().isEmpty());
}

void TestMainWindow::closeQuestion_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QList<Prompts::SaveChoice>>("answers");
    QTest::addColumn<bool>("viaMenu");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<int>("questions");

    using C = QList<Prompts::SaveChoice>;
    const auto discard = Prompts::SaveChoice::Discard;
    const auto cancel = Prompts::SaveChoice::Cancel;
    QTest::newRow("untouched closes without asking") << false << C{} << false << true << 0;
    QTest::newRow("changed, Verwerfen") << true << C{discard} << false << true << 1;
    QTest::newRow("changed, Abbrechen keeps the window") << true << C{cancel} << false << false << 1;
    QTest::newRow("changed, Esc counts as Abbrechen") << true << C{} << false << false << 1;
    QTest::newRow("Beenden asks the same") << true << C{cancel} << true << false << 1;
    QTest::newRow("Beenden, Verwerfen") << true << C{discard} << true << true << 1;
}

void TestMainWindow::closeQuestion()
{
    QFETCH(bool, edit);
    QFETCH(QList<Prompts::SaveChoice>, answers);
    QFETCH(bool, viaMenu);
    QFETCH(bool, closed);
    QFETCH(int, questions);

    ScriptedPrompts prompts;
    prompts.saveChoices = answers;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    window.show();
    QLineEdit* ort = window.pcAnfrage()->edit(Field::edStammOrt);
    if (edit) {
        // Typing and deleting again still counts as a change.
        QTest::keyClick(ort, Qt::Key_X);
        QTest::keyClick(ort, Qt::Key_Backspace);
    }
    if (viaMenu) {
        window.findChild<QAction*>(QStringLiteral("Beenden1"))->trigger();
    } else {
        window.close();
    }
    QCOMPARE(window.isVisible(), !closed);
    QCOMPARE(prompts.saveQuestions.size(), questions);
    if (questions > 0) {
        QCOMPARE(prompts.saveQuestions.first(),
                 QStringLiteral("Die Anfrage enthält nicht gespeicherte Eingaben. Sollen sie gespeichert werden?"));
    }
    QCOMPARE(window.modified(), edit);
}

void TestMainWindow::newInquiry_data()
{
    QTest::addColumn<Prompts::SaveChoice>("answer");
    QTest::addColumn<bool>("emptied");
    QTest::newRow("Verwerfen") << Prompts::SaveChoice::Discard << true;
    QTest::newRow("Abbrechen") << Prompts::SaveChoice::Cancel << false;
}

void TestMainWindow::newInquiry()
{
    QFETCH(Prompts::SaveChoice, answer);
    QFETCH(bool, emptied);
    ScriptedPrompts prompts;
    prompts.saveChoices = {answer};
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    window.pcAnfrage()->edit(Field::edStammOrt)->setText(QStringLiteral("Kassel"));
    window.pcAnfrage()->setCurrentIndex(3);

    window.findChild<QAction*>(QStringLiteral("Neu1"))->trigger();

    QCOMPARE(prompts.saveQuestions.size(), 1);
    QCOMPARE(window.pcAnfrage()->edit(Field::edStammOrt)->text().isEmpty(), emptied);
    QCOMPARE(window.modified(), !emptied);
    // A new inquiry has no file: its title names none, without a colon left dangling.
    QCOMPARE(window.windowTitle(), QStringLiteral("Anfragen an das Talvor[*]"));
    QCOMPARE(window.pcAnfrage()->currentIndex(), 3);
}

void TestMainWindow::newInquiryWithMasterData_data()
{
    QTest::addColumn<Prompts::SaveChoice>("answer");
    QTest::addColumn<bool>("bound");
    QTest::addColumn<bool>("renewed");
    QTest::newRow("Verwerfen") << Prompts::SaveChoice::Discard << false << true;
    QTest::newRow("Verwerfen, bound to a file") << Prompts::SaveChoice::Discard << true << true;
    QTest::newRow("Abbrechen") << Prompts::SaveChoice::Cancel << true << false;
}

// Sheet 1 stays exactly as it was; the other sheets are what New makes of them, down to the open and closed boxes
// of sheet 5, whatever states a hand-made file left there.
void TestMainWindow::newInquiryWithMasterData()
{
    QFETCH(Prompts::SaveChoice, answer);
    QFETCH(bool, bound);
    QFETCH(bool, renewed);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("anfrage.xml"));
    // Every field of sheet 1 filled.
    Inquiry full;
    fillFullInquiry(full);
    FieldRules(full).setText(Field::edStammFax, QStringLiteral("0211 / 12 34-6"));
    SaveInquiryFile(full, file);
    const QByteArray fileBefore = readAll(file);
    ScriptedPrompts prompts;
    prompts.saveChoices = {answer};
    QStringList arguments{QStringLiteral("lumora")};
    if (bound) {
        arguments << file;
    }
    TfrmLumora window(prompts, arguments);
    if (!bound) {
        window.pcAnfrage()->setInquiry(full);
    }
    window.pcAnfrage()->setCurrentIndex(5);
    const Inquiry before = window.pcAnfrage()->inquiry();
    if (bound) {
        // Typed into the last sheet, so that there is unsaved input to ask about.
        window.pcAnfrage()->memo(Field::memDokumente)->setText(QStringLiteral("Arztbrief"));
    }
    const Inquiry shown = window.pcAnfrage()->inquiry();
    prompts.saveQuestions.clear();

    window.findChild<QAction*>(QStringLiteral("NeueAnfragemitdiesenStammdaten1"))->trigger();

    QCOMPARE(prompts.saveQuestions.size(), 1);
    if (!renewed) {
        QCOMPARE(window.pcAnfrage()->inquiry(), shown);
        QCOMPARE(window.fileName(), file);
        QVERIFY(window.modified());
        QCOMPARE(window.pcAnfrage()->currentIndex(), 5);
        return;
    }
    QStringList sheet1;
    for (const QString& entry : changedFields(before)) {
        if (fieldDef(entry.section(QRegularExpression(QStringLiteral("[=:]")), 0, 0))->sheet == 1) {
            sheet1 << entry;
        }
    }
    QCOMPARE(sheet1.size(), 12);
    QCOMPARE(changedFields(window.pcAnfrage()->inquiry()), sheet1);
    QVERIFY(window.fileName().isEmpty());
    QVERIFY(!window.modified());
    QCOMPARE(window.windowTitle(), QStringLiteral("Anfragen an das Talvor[*]"));
    QCOMPARE(window.pcAnfrage()->currentIndex(), 2);
    QCOMPARE(prompts.unanswered, 0);

    // It is a new inquiry: Save asks for a name, and the file it came from stays as it was.
    prompts.saveAnswers = {std::nullopt};
    window.findChild<QAction*>(QStringLiteral("Speichern1"))->trigger();
    QCOMPARE(prompts.saveStarts.size(), 1);
    QVERIFY(QFileInfo(prompts.saveStarts.first()).fileName().startsWith(QStringLiteral("Anfrage ")));
    QCOMPARE(readAll(file), fileBefore);
}

// The title marks unsaved input as every desktop program does: "*" behind the name, gone once it is saved.
void TestMainWindow::titleMarksUnsavedInput()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("anfrage.xml"));
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto shown = [&window] { return window.windowHandle()->title(); };
    QCOMPARE(shown(), QStringLiteral("Anfragen an das Talvor"));

    window.pcAnfrage()->edit(Field::edStammOrt)->setText(QStringLiteral("Kassel"));
    QCOMPARE(shown(), QStringLiteral("Anfragen an das Talvor*"));

    prompts.saveAnswers = {file};
    window.findChild<QAction*>(QStringLiteral("Speichern1"))->trigger();
    QCOMPARE(shown(), QStringLiteral("Anfragen an das Talvor : anfrage.xml"));

    window.pcAnfrage()->edit(Field::edStammOrt)->setText(QStringLiteral("Fulda"));
    QCOMPARE(shown(), QStringLiteral("Anfragen an das Talvor : anfrage.xml*"));

#ifndef Q_OS_WIN
    // A "[*]" of the file's own name is part of the name (Windows allows no "*" in a name).
    const QString odd = dir.filePath(QStringLiteral("a[*]b.xml"));
    prompts.saveAnswers = {odd};
    window.findChild<QAction*>(QStringLiteral("Speichernunter1"))->trigger();
    QCOMPARE(shown(), QStringLiteral("Anfragen an das Talvor : a[*]b.xml"));
    window.pcAnfrage()->edit(Field::edStammOrt)->setText(QStringLiteral("Kassel"));
    QCOMPARE(shown(), QStringLiteral("Anfragen an das Talvor : a[*]b.xml*"));
#endif

    prompts.saveChoices = {Prompts::SaveChoice::Discard};
    window.findChild<QAction*>(QStringLiteral("Neu1"))->trigger();
    QCOMPARE(shown(), QStringLiteral("Anfragen an das Talvor"));
}

void TestMainWindow::infoDialogCaption()
{
    // The dialog itself, shown by the real prompts, is looked at in tst_dialogs.
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    for (int round = 0; round < 2; ++round) {
        window.findChild<QAction*>(QStringLiteral("Info2"))->trigger();
    }
    QCOMPARE(prompts.events, (QStringList{QStringLiteral("info"), QStringLiteral("info")}));
    QCOMPARE(prompts.infoCaptions, (QStringList{QStringLiteral("Anfragen an das Talvor Info"),
                                                QStringLiteral("Anfragen an das Talvor Info")}));
    QVERIFY(!window.modified());
}

void TestMainWindow::printerSetupCancelChangesNothing()
{
    ScriptedPrompts prompts;
    prompts.printerSetupAnswers = {false};
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    window.findChild<QAction*>(QStringLiteral("Druckereinrichtung1"))->trigger();
    QCOMPARE(prompts.events, QStringList{QStringLiteral("setup")});
    QVERIFY(!window.modified());
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
