#include "ScriptedPrompts.h"

#include "app/uFrmLumora.h"
#include "form/AnfrageNotebook.h"
#include "form/MemoEdit.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPageLayout>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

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
                           "ffnen1 Ö&ffnen... Ctrl+O",
                           "Zuletztgeffnet1Action &Zuletzt geöffnet",
                           "Speichern1 &Speichern Ctrl+S",
                           "Speichernunter1 Speichern &unter... Ctrl+Shift+S",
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
