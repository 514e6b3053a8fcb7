#include "FieldFilling.h"
#include "InquiryTestSupport.h"
#include "ScriptedPrompts.h"
#include "TestHome.h"

#include "app/WritingAids.h"
#include "app/uFrmLumora.h"
#include "check/CompletenessCheck.h"
#include "form/AnfrageNotebook.h"
#include "form/FieldAccess.h"
#include "form/MemoEdit.h"
#include "form/MissingInputMarks.h"
#include "form/MultiRowTabBar.h"
#include "spell/DictionaryLocation.h"
#include "spell/SpellChecker.h"
#include "spell/SpellHighlighter.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolTip>

#include <functional>

namespace {

int underlineCount(const MemoEdit* memo)
{
    int count = 0;
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next()) {
        count += int(block.layout()->formats().size());
    }
    return count;
}

// The dictionary loads on a thread of its own and long memos are checked in slices: until the memos are checked.
bool spellingChecked(TfrmLumora& window)
{
    const QList<SpellHighlighter*>& highlighters = window.writingAids()->highlighters();
    return std::none_of(highlighters.begin(), highlighters.end(),
                        [](const SpellHighlighter* highlighter) { return highlighter->checksPending(); });
}

QAction* menuItem(TfrmLumora& window, const char* name)
{
    return window.findChild<QAction*>(QLatin1String(name));
}

const QString OutlineLegend = QStringLiteral("\n\nOrange gestrichelt umrandet: hier fehlt noch eine Eingabe.");

// Pixels of one row of the image, from x to x + width, that pass the test.
int countInRow(const QImage& image, int y, int x, int width, const std::function<bool(QColor)>& test)
{
    int count = 0;
    for (int i = x; i < x + width; ++i) {
        count += test(image.pixelColor(i, y)) ? 1 : 0;
    }
    return count;
}

bool isOrange(QColor c)
{
    return c.red() > 150 && c.green() < 110 && c.blue() < 60;
}

bool isBlue(QColor c)
{
    return c.blue() > c.red() + 40;
}

// The message's entries without its heading, sorted: the tooltips of all marks together must hold exactly these.
QStringList sortedBody(const QString& message)
{
    QStringList lines = QString(message).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split('\n');
    lines = lines.mid(2);
    lines.sort();
    return lines;
}

} // namespace

class TestWritingAids : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void menu();
    void marksFollowTheCheck_data();
    void marksFollowTheCheck();
    void marksFollowTypingNewAndOpen();
    void tabToolTip();
    void missingInputLooksUnlikeTheFocus();
    void missingInputIsSpoken();
    void switchingOffIsRemembered();
    void openingAndHighlightingLeaveTheInquiryUnchanged();
    void dictionaryLookup();
    void windowsLongPath_data();
    void windowsLongPath();
    void dictionaryNowhere();
    void bigWordListLoadsBehindTheWindow();
    void dictionariesLoadOnceTheWindowIsPainted();
};

void TestWritingAids::init()
{
    QSettings().clear();
}

void TestWritingAids::menu()
{
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    const QList<QAction*> menus = window.menuBar()->actions();
    QCOMPARE(menus.size(), 3);
    QCOMPARE(menus[0]->text(), QStringLiteral("&Datei"));
    QCOMPARE(menus[1]->text(), QStringLiteral("&Extras"));
    QCOMPARE(menus[2]->text(), QStringLiteral("&Info"));
    QStringList items;
    const QList<QAction*> actions = menus[1]->menu()->actions();
    for (QAction* action : actions) {
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    // The writing aids and the patient-data check, then the e-mail address of "Versand".
    QCOMPARE(items, (QStringList{"&Rechtschreibung prüfen", "&Fehlende Angaben markieren", "Auf &Patientendaten prüfen",
                                 "-", "&Versand…"}));
    for (QAction* action : actions.first(2)) {
        QVERIFY(action->isCheckable());
        QVERIFY(action->isChecked());
    }
}

void TestWritingAids::marksFollowTheCheck_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QList<int>>("sheets");
    QTest::addColumn<QStringList>("fields");

    const QStringList stamm = {"edStammInstitution", "edStammVorname", "edStammNachname", "edStammStrasse",
                               "edStammPLZ",         "edStammOrt",     "edStammTelefon",  "edStammEMail"};
    const QStringList categories = {"rbHintergrundKodierung", "rbHintergrundZusatzentgelt", "rbHintergrundAbrechnung",
                                    "rbHintergrundGruppierung", "rbHintergrundKategorieSonstiges"};
    const QStringList reasons = {"cbHintergrundStrittigerSachverhalt", "cbHintergrundAktuellerRechtsstreit",
                                 "cbHintergrundEinzelfall", "cbHintergrundHaeufigerSachverhalt",
                                 "cbHintergrundSonstigesSachverhalt"};
    const QStringList relevanz = {"edRelevanzAnzahlDiesesJahr", "edRelevanzAnzahlVorherigesJahr",
                                  "edRelevanzAnzahlKliniken", "memRelevanzPexalSystem"};
    const QString complete = QStringLiteral("check/complete.xml");

    QTest::newRow("new inquiry") << QString() << QStringList() << QList<int>{1, 2, 3, 4, 5, 6}
                                 << stamm +
                                        QStringList{"memProblembeschreibung", "memLoesungsansatz",
                                                    "memAltLoesungsansatz"} +
                                        categories + reasons + QStringList{"cbHintergrundKeinStreitfall"} + relevanz;
    QTest::newRow("complete") << complete << QStringList() << QList<int>() << QStringList();
    QTest::newRow("only PLZ empty") << complete << QStringList{"edStammPLZ="} << QList<int>{1}
                                    << QStringList{"edStammPLZ"};
    QTest::newRow("one letter is missing, one digit is not")
        << complete << QStringList{"edStammOrt=A", "edRelevanzAnzahlDiesesJahr=5"} << QList<int>{1}
        << QStringList{"edStammOrt"};
    QTest::newRow("a blank memo") << complete << QStringList{"memLoesungsansatz= "} << QList<int>{3}
                                  << QStringList{"memLoesungsansatz"};
    QTest::newRow("documents without the assurance")
        << QStringLiteral("check/plz-empty-documents-named.xml") << QStringList() << QList<int>{1, 7}
        << QStringList{"edStammPLZ", "cbDokumenteAnonymisiert"};
    QTest::newRow("category Sonstiges without text")
        << complete << QStringList{"rbHintergrundKategorieSonstiges=Ja", "memHintergrundSonstigesKategorie= \r\n"}
        << QList<int>{5} << QStringList{"memHintergrundSonstigesKategorie"};
    QTest::newRow("a dispute silences the assurance")
        << complete << QStringList{"cbHintergrundKeinStreitfall=Nein", "cbHintergrundStrittigerSachverhalt=Ja"}
        << QList<int>() << QStringList();
    QTest::newRow("assurance missing, count empty")
        << complete << QStringList{"cbHintergrundKeinStreitfall=Nein", "edRelevanzAnzahlKliniken="} << QList<int>{5, 6}
        << QStringList{"cbHintergrundKeinStreitfall", "edRelevanzAnzahlKliniken"};
}

void TestWritingAids::marksFollowTheCheck()
{
    QFETCH(QString, fixture);
    QFETCH(QStringList, edits);
    QFETCH(QList<int>, sheets);
    QFETCH(QStringList, fields);

    ScriptedPrompts prompts;
    const QStringList arguments =
        fixture.isEmpty() ? QStringList{"lumora"} : QStringList{"lumora", fixturePath(fixture)};
    TfrmLumora window(prompts, arguments);
    fillFields(*window.pcAnfrage(), edits);
    QCoreApplication::processEvents();

    MissingInputMarks& marks = window.writingAids()->marks();
    QCOMPARE(marks.markedSheets(), sheets);
    QCOMPARE(marks.outlinedFields(), fields);

    // The marks' tooltips say, between them, exactly what the completeness message says.
    const QString message = CheckRequiredFields(window.pcAnfrage()->inquiry(), window.requiredFieldLists());
    QStringList fromTips;
    for (int sheet : sheets) {
        const QString tip = window.pcAnfrage()->tabBar()->tabToolTip(sheet);
        QVERIFY(tip.startsWith(QStringLiteral("Folgende")));
        QVERIFY(tip.endsWith(OutlineLegend));
        fromTips += tip.chopped(OutlineLegend.size()).split('\n').mid(2);
    }
    fromTips.sort();
    QCOMPARE(fromTips, message.isEmpty() ? QStringList() : sortedBody(message));
}

void TestWritingAids::marksFollowTypingNewAndOpen()
{
    ScriptedPrompts prompts;
    prompts.saveChoices = {Prompts::SaveChoice::Discard};
    TfrmLumora window(prompts, {QStringLiteral("lumora"), fixturePath(QStringLiteral("check/complete.xml"))});
    MissingInputMarks& marks = window.writingAids()->marks();
    QCoreApplication::processEvents();
    QCOMPARE(marks.markedSheets(), QList<int>());

    QLineEdit* plz = window.pcAnfrage()->edit(Field::edStammPLZ);
    plz->selectAll();
    QTest::keyClick(plz, Qt::Key_Backspace);
    QCoreApplication::processEvents();
    QCOMPARE(marks.markedSheets(), QList<int>{1});
    QCOMPARE(marks.outlinedFields(), QStringList{"edStammPLZ"});
    QTest::keyClicks(plz, QStringLiteral("12345"));
    QCoreApplication::processEvents();
    QCOMPARE(marks.markedSheets(), QList<int>());

    window.Neu1Click();
    QCoreApplication::processEvents();
    QCOMPARE(marks.markedSheets(), (QList<int>{1, 2, 3, 4, 5, 6}));

    prompts.openAnswers = {fixturePath(QStringLiteral("check/plz-empty-documents-named.xml"))};
    window.ffnen1Click();
    QCoreApplication::processEvents();
    QCOMPARE(marks.markedSheets(), (QList<int>{1, 7}));
}

void TestWritingAids::tabToolTip()
{
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora"), fixturePath(QStringLiteral("check/complete.xml"))});
    window.pcAnfrage()->edit(Field::edStammPLZ)->clear();
    window.show();
    QCoreApplication::processEvents();
    MultiRowTabBar* tabs = window.pcAnfrage()->tabBar();
    QCOMPARE(tabs->tabToolTip(1),
             QStringLiteral("Folgendes Pflichtfeld ist nicht gefüllt:\n\n- 1. Stammformblatt: PLZ") + OutlineLegend);
    QCOMPARE(tabs->tabToolTip(2), QString());
    QHelpEvent help(QEvent::ToolTip, tabs->tabRect(1).center(), tabs->mapToGlobal(tabs->tabRect(1).center()));
    QApplication::sendEvent(tabs, &help);
    QTRY_COMPARE(QToolTip::text(), tabs->tabToolTip(1));
}

void TestWritingAids::missingInputLooksUnlikeTheFocus()
{
    // The outline of a missing field is dashed orange, the focus frame the style's blue; a memo with the focus shows
    // the frame a line edit shows.
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora"), fixturePath(QStringLiteral("check/complete.xml"))});
    AnfrageNotebook* notebook = window.pcAnfrage();
    QLineEdit* plz = notebook->edit(Field::edStammPLZ);
    QLineEdit* fax = notebook->edit(Field::edStammFax);
    plz->clear();
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    fax->setFocus();
    QTRY_VERIFY(fax->hasFocus());
    QCoreApplication::processEvents();

    const QImage sheet1 = notebook->grab().toImage();
    const QRect plzRect(plz->mapTo(notebook, QPoint(0, 0)), plz->size());
    const int outlineRow = plzRect.top() - 2;
    QVERIFY(countInRow(sheet1, outlineRow, plzRect.left(), plzRect.width(), isOrange) > plzRect.width() / 3);
    // Dashed: the window's own grey shows between the dashes.
    QVERIFY(countInRow(sheet1, outlineRow, plzRect.left(), plzRect.width(), isOrange) < plzRect.width() - 10);
    const QRect faxRect(fax->mapTo(notebook, QPoint(0, 0)), fax->size());
    QVERIFY(countInRow(sheet1, faxRect.top(), faxRect.left(), faxRect.width(), isBlue) > faxRect.width() / 2);
    QCOMPARE(countInRow(sheet1, faxRect.top() - 2, faxRect.left(), faxRect.width(), isOrange), 0);

    notebook->setCurrentIndex(2);
    MemoEdit* memo = notebook->memo(Field::memProblembeschreibung);
    const auto memoTop = [&] {
        const QImage image = notebook->grab().toImage();
        const QRect rect(memo->mapTo(notebook, QPoint(0, 0)), memo->size());
        return countInRow(image, rect.top(), rect.left(), rect.width(), isBlue);
    };
    memo->setFocus();
    QTRY_VERIFY(memo->hasFocus());
    QVERIFY(memoTop() > memo->width() / 2);
    notebook->tabBar()->setFocus();
    QTRY_VERIFY(!memo->hasFocus());
    QCOMPARE(memoTop(), 0);
}

void TestWritingAids::missingInputIsSpoken()
{
    // A screen reader hears that a mandatory field is still empty, and hears it change as the field is filled. (The
    // event that tells it of the change reaches only an active platform accessibility, which a test cannot switch
    // on without Qt's private headers.)
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora"), fixturePath(QStringLiteral("check/complete.xml"))});
    QLineEdit* plz = window.pcAnfrage()->edit(Field::edStammPLZ);
    QCoreApplication::processEvents();
    const auto description = [plz] {
        return QAccessible::queryAccessibleInterface(plz)->text(QAccessible::Description);
    };
    QCOMPARE(description(), QStringLiteral("Pflichtfeld"));

    plz->selectAll();
    QTest::keyClick(plz, Qt::Key_Backspace);
    QCoreApplication::processEvents();
    QCOMPARE(description(), QStringLiteral("Pflichtfeld, nicht ausgefüllt"));

    QTest::keyClicks(plz, QStringLiteral("12345"));
    QCoreApplication::processEvents();
    QCOMPARE(description(), QStringLiteral("Pflichtfeld"));

    // The salutation is named by its caption also where the focus is, in its line edit, never by its value.
    auto* salutation = qobject_cast<QComboBox*>(window.pcAnfrage()->field(Field::cmbStammAnrede));
    salutation->setCurrentText(QStringLiteral("Frau"));
    QCOMPARE(QAccessible::queryAccessibleInterface(salutation->lineEdit())->text(QAccessible::Name),
             QStringLiteral("Anrede"));
}

void TestWritingAids::switchingOffIsRemembered()
{
    ScriptedPrompts prompts;
    {
        TfrmLumora window(prompts, {QStringLiteral("lumora")});
        window.show(); // the dictionaries load once it is painted
        MemoEdit* memo = window.pcAnfrage()->memo(Field::memProblembeschreibung);
        memo->setText(QStringLiteral("Das Huas"));
        QCoreApplication::processEvents();
        QTRY_VERIFY(spellingChecked(window));
        QCOMPARE(underlineCount(memo), 1);
        QVERIFY(!window.writingAids()->marks().markedSheets().isEmpty());
        const bool modified = window.modified();

        menuItem(window, "Rechtschreibungprfen1")->trigger();
        menuItem(window, "FehlendeAngabenmarkieren1")->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(underlineCount(memo), 0);
        QCOMPARE(window.writingAids()->marks().markedSheets(), QList<int>());
        QCOMPARE(window.writingAids()->marks().outlinedFields(), QStringList());
        QCOMPARE(window.modified(), modified);
    }
    {
        TfrmLumora window(prompts, {QStringLiteral("lumora")});
        QVERIFY(!menuItem(window, "Rechtschreibungprfen1")->isChecked());
        QVERIFY(!menuItem(window, "FehlendeAngabenmarkieren1")->isChecked());
        MemoEdit* memo = window.pcAnfrage()->memo(Field::memProblembeschreibung);
        memo->setText(QStringLiteral("Das Huas"));
        QCoreApplication::processEvents();
        QCOMPARE(underlineCount(memo), 0);
        QCOMPARE(window.writingAids()->marks().markedSheets(), QList<int>());

        menuItem(window, "Rechtschreibungprfen1")->trigger();
        menuItem(window, "FehlendeAngabenmarkieren1")->trigger();
        QCoreApplication::processEvents();
        QTRY_VERIFY(spellingChecked(window));
        QCOMPARE(underlineCount(memo), 1);
        QVERIFY(!window.writingAids()->marks().markedSheets().isEmpty());
    }
    QVERIFY(QSettings().value(QStringLiteral("Extras/RechtschreibungPruefen")).toBool());
}

// Underlines and marks are no edit: an opened file stays unmodified, and what is saved is what was opened.
void TestWritingAids::openingAndHighlightingLeaveTheInquiryUnchanged()
{
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora"), fixturePath(QStringLiteral("spell/misspelt.xml"))});
    window.show();
    MemoEdit* memo = window.pcAnfrage()->memo(Field::memProblembeschreibung);
    QCoreApplication::processEvents();
    QTRY_VERIFY(spellingChecked(window));
    QCOMPARE(underlineCount(memo), 2);
    QVERIFY(!window.modified());
    const QString before = memo->text();

    prompts.saveAnswers = {dir.filePath(QStringLiteral("ein.xml")), dir.filePath(QStringLiteral("aus.xml"))};
    window.Speichernunter1Click();
    menuItem(window, "Rechtschreibungprfen1")->trigger();
    menuItem(window, "FehlendeAngabenmarkieren1")->trigger();
    QCoreApplication::processEvents();
    QVERIFY(!window.modified());
    window.Speichernunter1Click();
    QCOMPARE(memo->text(), before);
    menuItem(window, "Rechtschreibungprfen1")->trigger();
    QCoreApplication::processEvents();
    QVERIFY(underlineCount(memo) > 0);
    QVERIFY(!window.modified());

    QFile on(dir.filePath(QStringLiteral("ein.xml")));
    QFile off(dir.filePath(QStringLiteral("aus.xml")));
    QVERIFY(on.open(QIODevice::ReadOnly) && off.open(QIODevice::ReadOnly));
    QCOMPARE(on.readAll(), off.readAll());
}

void TestWritingAids::dictionaryLookup()
{
    const QByteArray saved = qgetenv("LUMORA_DICTIONARY");
    qputenv("LUMORA_DICTIONARY", "/nirgends/de_AT.dic");
    QSettings().setValue(QStringLiteral("Rechtschreibung/Woerterbuch"), QStringLiteral("/anderswo/de_CH.aff"));
    QCOMPARE(dictionaryBasePath(), QStringLiteral("/nirgends/de_AT"));
    qunsetenv("LUMORA_DICTIONARY");
    QCOMPARE(dictionaryBasePath(), QStringLiteral("/anderswo/de_CH"));
    QSettings().remove(QStringLiteral("Rechtschreibung/Woerterbuch"));
#ifdef Q_OS_WIN
    // The package's dictionary beside the program; the test programs have none, so that is where none is found.
    QCOMPARE(dictionaryBasePath(), QCoreApplication::applicationDirPath() + QStringLiteral("/dictionaries/de_DE"));
    QCOMPARE(supplementDictionaryPaths(), QStringList());
#else
    // The larger dictionary where it is installed, else the plain one.
    const QString frami = QStringLiteral("/usr/share/hunspell/de_DE_frami");
    QCOMPARE(dictionaryBasePath(),
             QFile::exists(frami + QStringLiteral(".dic")) ? frami : QStringLiteral("/usr/share/hunspell/de_DE"));
    const QString medical = QStringLiteral("/usr/share/hunspell/de_med.dic");
    QCOMPARE(supplementDictionaryPaths(), QFile::exists(medical) ? QStringList{medical} : QStringList());
#endif
    QVERIFY(personalWordListPath().startsWith(TestHome::appDataFolder()));
    qputenv("LUMORA_DICTIONARY", saved);
}

void TestWritingAids::windowsLongPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("longForm");

    QTest::newRow("drive, Qt's separators") << "C:/Programme/Lumora/dictionaries/de_DE.aff"
                                            << "\\\\?\\C:\\Programme\\Lumora\\dictionaries\\de_DE.aff";
    QTest::newRow("drive, Windows' separators") << "D:\\Daten\\Wörter\\de_DE.dic"
                                                << "\\\\?\\D:\\Daten\\Wörter\\de_DE.dic";
    QTest::newRow("dots and doubled separators") << "C:/Lumora/./bin/..//dictionaries/de_DE.aff"
                                                 << "\\\\?\\C:\\Lumora\\dictionaries\\de_DE.aff";
    QTest::newRow("network share") << "//server/freigabe/Lumora/de_DE.aff"
                                   << "\\\\?\\UNC\\server\\freigabe\\Lumora\\de_DE.aff";
    QTest::newRow("already long") << "\\\\?\\C:\\x\\de_DE.aff"
                                  << "\\\\?\\C:\\x\\de_DE.aff";
}

void TestWritingAids::windowsLongPath()
{
    QFETCH(QString, path);
    QFETCH(QString, longForm);
    QCOMPARE(::windowsLongPath(path), longForm);
}

// The program runs as without spell checking, and says nothing about it.
void TestWritingAids::dictionaryNowhere()
{
    const QByteArray saved = qgetenv("LUMORA_DICTIONARY");
    qputenv("LUMORA_DICTIONARY", "/nirgends/de_DE");
    ScriptedPrompts prompts;
    {
        TfrmLumora window(prompts, {QStringLiteral("lumora"), fixturePath(QStringLiteral("spell/misspelt.xml"))});
        window.show();
        MemoEdit* memo = window.pcAnfrage()->memo(Field::memProblembeschreibung);
        QTRY_VERIFY(!window.writingAids()->spellChecker().isLoading());
        QTRY_VERIFY(spellingChecked(window));
        QCOMPARE(underlineCount(memo), 0);
        QVERIFY(menuItem(window, "Rechtschreibungprfen1")->isChecked());
        QTest::keyClicks(memo, QStringLiteral("Huas "));
        QCOMPARE(underlineCount(memo), 0);
        QVERIFY(memo->text().startsWith(QStringLiteral("Huas Wie wird")));
    }
    QCOMPARE(prompts.errors, QStringList());
    qputenv("LUMORA_DICTIONARY", saved);
}

// A personal list of hundreds of thousands of words takes seconds to load: the window comes up and opens its file
// meanwhile, a word added to the list then is kept, and the memos are checked once the dictionary is there.
void TestWritingAids::bigWordListLoadsBehindTheWindow()
{
    const QByteArray saved = qgetenv("LUMORA_DICTIONARY");
    // Another path to the same dictionary: the window gets a checker of its own that has not loaded yet.
    qputenv("LUMORA_DICTIONARY", "/usr/share/hunspell/../hunspell/de_DE");
    QVERIFY(QDir().mkpath(QFileInfo(personalWordListPath()).absolutePath()));
    QFile list(personalWordListPath());
    QVERIFY(list.open(QIODevice::WriteOnly));
    for (int i = 0; i < 300000; ++i) {
        list.write("Lumorixwort" + QByteArray::number(i) + "\n");
    }
    list.write("kodeirt\n");
    list.close();
    {
        ScriptedPrompts prompts;
        TfrmLumora window(prompts, {QStringLiteral("lumora"), fixturePath(QStringLiteral("spell/misspelt.xml"))});
        window.show();
        MemoEdit* memo = window.pcAnfrage()->memo(Field::memProblembeschreibung);
        SpellChecker& checker = window.writingAids()->spellChecker();
        QVERIFY(checker.isLoading());
        QVERIFY(!spellingChecked(window));
        QCOMPARE(memo->text(), QStringLiteral("Wie wird die Hauptdiagonse kodeirt?"));
        QCOMPARE(checker.addToPersonalList(QStringLiteral("Hauptdiagonse")), std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(spellingChecked(window), 120000);
        QCOMPARE(underlineCount(memo), 0);
        QVERIFY(checker.isCorrect(QStringLiteral("Hauptdiagonse")));
        QVERIFY(!checker.isCorrect(QStringLiteral("Hauptdiagnse")));
        QCOMPARE(prompts.errors, QStringList());
    }
    QVERIFY(list.open(QIODevice::ReadOnly));
    QVERIFY(list.readAll().endsWith("Lumorixwort299999\nkodeirt\nHauptdiagonse\n"));
    list.close();
    list.remove();
    qputenv("LUMORA_DICTIONARY", saved);
}

// The dictionaries cost as much CPU as building the window: they load once it has been painted. A word typed before
// is checked once they are there.
void TestWritingAids::dictionariesLoadOnceTheWindowIsPainted()
{
    const QByteArray saved = qgetenv("LUMORA_DICTIONARY");
    // Another path to the same dictionary: the window gets a checker of its own that has not loaded yet.
    qputenv("LUMORA_DICTIONARY", "/usr/share/hunspell/./de_DE");
    {
        ScriptedPrompts prompts;
        TfrmLumora window(prompts, {QStringLiteral("lumora"), fixturePath(QStringLiteral("spell/misspelt.xml"))});
        SpellChecker& checker = window.writingAids()->spellChecker();
        QSignalSpy loaded(&checker, &SpellChecker::loaded);
        MemoEdit* memo = window.pcAnfrage()->memo(Field::memProblembeschreibung);
        QTest::keyClicks(memo, QStringLiteral("Ein Gratne "));
        QTest::qWait(1000);
        QVERIFY(checker.isLoading());
        QCOMPARE(loaded.size(), 0);
        QCOMPARE(underlineCount(memo), 0);

        window.show();
        QVERIFY(loaded.wait(60000));
        QTRY_VERIFY(spellingChecked(window));
        QCOMPARE(memo->text(), QStringLiteral("Ein Gratne Wie wird die Hauptdiagonse kodeirt?"));
        QCOMPARE(underlineCount(memo), 3);
        QCOMPARE(prompts.errors, QStringList());
    }
    qputenv("LUMORA_DICTIONARY", saved);
}

int main(int argc, char** argv)
{
    qputenv("LUMORA_DICTIONARY", "/usr/share/hunspell/de_DE");
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Lumora"));
    QApplication::setApplicationName(QStringLiteral("tst_writingaids"));
    // Settings and the personal word list of these tests live in a home of their own.
    const TestHome home;
    TestWritingAids test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_writingaids.moc"
