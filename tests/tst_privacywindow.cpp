#include "FieldFilling.h"
#include "ScriptedPrompts.h"
#include "TestHome.h"

#include "app/PatientDataList.h"
#include "app/PrivacyAids.h"
#include "app/QtPrompts.h"
#include "app/uFrmLumora.h"
#include "form/AnfrageNotebook.h"
#include "form/MemoEdit.h"
#include "form/PatientDataMarks.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

const QString patientText = QStringLiteral("Wir fragen zur Kodierung.\r\nFrau Erika Mustermann kam am 14.02.2024.");

QStringList markedTexts(const MemoEdit* memo)
{
    QStringList texts;
    for (const QTextEdit::ExtraSelection& selection : memo->extraSelections()) {
        texts << selection.cursor.selectedText();
        if (selection.format.background() != PatientDataMarks::markFormat().background())
            texts << QStringLiteral("(another format)");
    }
    return texts;
}

QAction* action(TfrmLumora& window, const char* name)
{
    return window.findChild<QAction*>(QLatin1String(name));
}

} // namespace

class TestPrivacyWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void marksWhileTyping();
    void notPatientDataFromTheContextMenu();
    void listGoesToThePlace();
    void questionBeforeSending_data();
    void questionBeforeSending();
    void questionBeforePrinting();
    void nothingToAskWithoutFindings();
    void assuranceShowsTheListOnce();
    void escapeCancelsTheQuestion();
};

void TestPrivacyWindow::init()
{
    QSettings().clear();
}

void TestPrivacyWindow::marksWhileTyping()
{
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    window.show();
    MemoEdit* memo = window.findChild<MemoEdit*>(QStringLiteral("memProblembeschreibung"));
    QVERIFY(memo);
    window.findChild<AnfrageNotebook*>()->setCurrentIndex(2);
    fillFields(*window.findChild<AnfrageNotebook*>(), {"memProblembeschreibung=" + patientText});
    QCOMPARE(markedTexts(memo), (QStringList{"Erika Mustermann", "14.02.2024"}));
    // The marks are no part of the text.
    QCOMPARE(memo->text(), patientText);

    // Set while the sheet was hidden, marked when it is shown.
    window.findChild<AnfrageNotebook*>()->setCurrentIndex(1);
    fillFields(*window.findChild<AnfrageNotebook*>(), {"memLoesungsansatz=Sohn Markus Hessler"});
    window.findChild<AnfrageNotebook*>()->setCurrentIndex(3);
    QCOMPARE(markedTexts(window.findChild<MemoEdit*>(QStringLiteral("memLoesungsansatz"))),
             QStringList{"Markus Hessler"});

    memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo, QStringLiteral(" Tel. 0211/1234567"));
    QCOMPARE(markedTexts(memo), (QStringList{"Erika Mustermann", "14.02.2024", "0211/1234567"}));

    // The sender's own name is no patient's: typed on sheet 1, its marks go.
    window.findChild<AnfrageNotebook*>()->setCurrentIndex(2);
    fillFields(*window.findChild<AnfrageNotebook*>(), {"edStammVorname=Erika", "edStammNachname=Mustermann"});
    QCOMPARE(markedTexts(memo), (QStringList{"14.02.2024", "0211/1234567"}));
    fillFields(*window.findChild<AnfrageNotebook*>(), {"edStammNachname=Muster"});

    const std::optional<TextFinding> finding = window.privacyAids()->marks().findingAt(memo, 35);
    QVERIFY(finding);
    const QString tip = PatientDataMarks::toolTip(*finding);
    QVERIFY(tip.startsWith(QStringLiteral("Name – vielleicht Patientendaten\nVorschlag: [Name]")));
    QVERIFY(tip.contains(QStringLiteral("prüfen Sie")));
}

void TestPrivacyWindow::notPatientDataFromTheContextMenu()
{
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    window.show();
    MemoEdit* memo = window.findChild<MemoEdit*>(QStringLiteral("memProblembeschreibung"));
    window.findChild<AnfrageNotebook*>()->setCurrentIndex(2);
    fillFields(*window.findChild<AnfrageNotebook*>(), {"memProblembeschreibung=" + patientText});

    QTextCursor cursor(memo->document());
    cursor.setPosition(35); // in "Erika Mustermann"
    const QPoint pos = memo->cursorRect(cursor).center();
    QMenu menu;
    menu.addAction(QStringLiteral("Kopieren"));
    emit memo->contextMenuAboutToShow(&menu, pos);
    QAction* notPatientData = menu.findChild<QAction*>(QStringLiteral("KeinPatientendatum"));
    QVERIFY(notPatientData);
    QCOMPARE(notPatientData->text(), QStringLiteral("Kein Patientendatum"));
    notPatientData->trigger();
    QCOMPARE(markedTexts(memo), QStringList{"14.02.2024"});
    QCOMPARE(window.privacyAids()->marks().findings().size(), 1);

    // Elsewhere no entry.
    QMenu plain;
    cursor.setPosition(3);
    emit memo->contextMenuAboutToShow(&plain, memo->cursorRect(cursor).center());
    QVERIFY(!plain.findChild<QAction*>(QStringLiteral("KeinPatientendatum")));
}

void TestPrivacyWindow::listGoesToThePlace()
{
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    window.show();
    AnfrageNotebook* notebook = window.findChild<AnfrageNotebook*>();
    fillFields(*notebook, {"memProblembeschreibung=" + patientText, "memDokumente=Brief an Frau Erika Mustermann"});
    action(window, "AufPatientendatenpruefen1")->trigger();
    PatientDataList* list = window.privacyAids()->list();
    QVERIFY(list && list->isVisible());
    QCOMPARE(list->count(), 3);
    const QTreeWidgetItem* item = list->tree()->topLevelItem(1);
    QCOMPARE(item->text(0), QStringLiteral("2. Problembeschreibung"));
    QCOMPARE(item->text(1), QStringLiteral("Problembeschreibung"));
    QCOMPARE(item->text(2), QStringLiteral("Datum"));
    QCOMPARE(item->text(3), QStringLiteral("…Frau Erika Mustermann kam am »14.02.2024«."));

    notebook->setCurrentIndex(1);
    list->tree()->setCurrentItem(list->tree()->topLevelItem(2));
    QTest::keyClick(list->tree(), Qt::Key_Return);
    QCOMPARE(notebook->currentIndex(), 7);
    const MemoEdit* memo = window.findChild<MemoEdit*>(QStringLiteral("memDokumente"));
    QCOMPARE(memo->textCursor().selectedText(), QStringLiteral("Erika Mustermann"));

    // After a line break (CR LF in the inquiry, one character in the memo) the selection is where the words are.
    list->tree()->setCurrentItem(list->tree()->topLevelItem(1));
    emit list->tree()->itemActivated(list->tree()->topLevelItem(1), 0);
    QCOMPARE(notebook->currentIndex(), 2);
    QCOMPARE(window.findChild<MemoEdit*>(QStringLiteral("memProblembeschreibung"))->textCursor().selectedText(),
             QStringLiteral("14.02.2024"));
}

void TestPrivacyWindow::questionBeforeSending_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<bool>("listShown");
    // Going on leads to the question whether to save first, which the script answers No: nothing is sent.
    QTest::newRow("Trotzdem senden") << int(Prompts::PatientDataChoice::Proceed)
                                     << QStringList{"patientData", "confirm"} << false;
    QTest::newRow("Anzeigen") << int(Prompts::PatientDataChoice::Show) << QStringList{"patientData"} << true;
    QTest::newRow("Abbrechen") << int(Prompts::PatientDataChoice::Cancel) << QStringList{"patientData"} << false;
}

void TestPrivacyWindow::questionBeforeSending()
{
    QFETCH(int, answer);
    QFETCH(QStringList, events);
    QFETCH(bool, listShown);
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    window.show();
    fillFields(*window.findChild<AnfrageNotebook*>(),
               {"memProblembeschreibung=" + patientText, "memLoesungsansatz=Dr. Kurt Rau meint das auch."});
    prompts.patientDataAnswers = {Prompts::PatientDataChoice(answer)};
    action(window, "PerEMailsenden1")->trigger();
    QCOMPARE(prompts.events, events);
    // Places of high and medium weight; the doctor's name weighs little and is only in the list.
    QCOMPARE(prompts.patientDataQuestions,
             QStringList{"Trotzdem &senden\n"
                         "- 2. Problembeschreibung, Zeile 2: Name „Erika Mustermann“\n"
                         "- 2. Problembeschreibung, Zeile 2: Datum „14.02.2024“\n\n"
                         "Prüfen Sie diese Stellen, bevor die Anfrage das Haus verlässt."});
    PatientDataList* list = window.privacyAids()->list();
    QCOMPARE(list && list->isVisible(), listShown);
    if (listShown)
        QCOMPARE(list->count(), 3);
}

void TestPrivacyWindow::questionBeforePrinting()
{
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    fillFields(*window.findChild<AnfrageNotebook*>(), {"memDokumentePerPost=Brief von Herrn Kurt Rau"});
    prompts.patientDataAnswers = {Prompts::PatientDataChoice::Cancel, Prompts::PatientDataChoice::Proceed};
    action(window, "Drucken1")->trigger();
    QVERIFY(!prompts.events.contains(QStringLiteral("print")));
    action(window, "Drucken1")->trigger();
    QVERIFY(prompts.events.contains(QStringLiteral("print")));
    QVERIFY(prompts.patientDataQuestions.first().startsWith(QStringLiteral("Trotzdem &drucken\n")));
}

void TestPrivacyWindow::nothingToAskWithoutFindings()
{
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    fillFields(*window.findChild<AnfrageNotebook*>(),
               {"memProblembeschreibung=Wie wird E11.90 nach DKR D002f kodiert? Laut Urteil vom 19.06.2018 – B 1 KR "
                "39/17 R nicht als Nebendiagnose. Eine 87-jährige Patientin, OPS 5-820.41.",
                "memLoesungsansatz=Dr. Kurt Rau meint das auch."});
    action(window, "Drucken1")->trigger();
    QVERIFY(!prompts.events.contains(QStringLiteral("patientData")));
    QVERIFY(prompts.events.contains(QStringLiteral("print")));
}

void TestPrivacyWindow::assuranceShowsTheListOnce()
{
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    window.show();
    AnfrageNotebook* notebook = window.findChild<AnfrageNotebook*>();
    fillFields(*notebook, {"memDokumente=Arztbrief vom 14.02.2024"});
    QCheckBox* assurance = notebook->checkBox(Field::cbDokumenteAnonymisiert);
    assurance->click();
    PatientDataList* list = window.privacyAids()->list();
    QVERIFY(list && list->isVisible());
    list->close();
    assurance->click();
    assurance->click();
    QVERIFY(!list->isVisible());
}

// The real box: Esc is Abbrechen, and "Anzeigen" is the default.
void TestPrivacyWindow::escapeCancelsTheQuestion()
{
    QtPrompts prompts;
    QWidget parent;
    parent.show();
    prompts.setParentWindow(&parent);
    QString defaultButton;
    QTimer::singleShot(0, this, [&defaultButton] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("Die Anfrage enthält vielleicht Patientendaten"));
        defaultButton = box->defaultButton()->text();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    QCOMPARE(prompts.askAboutPatientData(QStringLiteral("- eine Stelle"), QStringLiteral("Trotzdem &senden")),
             Prompts::PatientDataChoice::Cancel);
    QCOMPARE(defaultButton, QStringLiteral("&Anzeigen"));
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Lumora"));
    QApplication::setApplicationName(QStringLiteral("tst_privacywindow"));
    const TestHome home;
    TestPrivacyWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_privacywindow.moc"
