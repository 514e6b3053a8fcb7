#include "FieldFilling.h"
#include "ScriptedPrompts.h"

#include "app/uFrmLumora.h"
#include "form/AnfrageNotebook.h"
#include "form/FieldAccess.h"
#include "form/MemoEdit.h"
#include "form/MultiRowTabBar.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <algorithm>

namespace {

// The keyboard order of each sheet; sheet 0 holds only the instructions view. The five category buttons of sheet 5
// (positions 8 to 12) are one radio group: Tab stops at the chosen one, the arrow keys choose within the group.
const QList<QStringList> tabColumn{
    {"RichEdit1"},
    {"edStammInstitution", "cmbStammAnrede", "edStammTitel", "edStammVorname", "edStammNachname",
     "edStammAbteilungBereich", "edStammStrasse", "edStammPLZ", "edStammOrt", "edStammTelefon", "edStammFax",
     "edStammEMail"},
    {"memProblembeschreibung"},
    {"memLoesungsansatz"},
    {"memAltLoesungsansatz"},
    {"memHintergrundSonstigesKategorie", "cbHintergrundStrittigerSachverhalt", "cbHintergrundAktuellerRechtsstreit",
     "cbHintergrundEinzelfall", "cbHintergrundHaeufigerSachverhalt", "cbHintergrundSonstigesSachverhalt",
     "memHintergrundSonstigesSachverhalt", "cbHintergrundKeinStreitfall", "rbHintergrundKodierung",
     "rbHintergrundZusatzentgelt", "rbHintergrundAbrechnung", "rbHintergrundGruppierung",
     "rbHintergrundKategorieSonstiges"},
    {"edRelevanzAnzahlDiesesJahr", "edRelevanzAnzahlVorherigesJahr", "edRelevanzAnzahlKliniken",
     "memRelevanzPexalSystem"},
    {"memDokumente", "memDokumentePerPost", "cbDokumenteAnonymisiert"},
};

const QString tabBar = QStringLiteral("tabbar");

// The focused control as the user sees it: a field (also when its inner line edit has the focus), the
// instructions view, or the tab bar.
QString focusedControl()
{
    for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        if (qobject_cast<MultiRowTabBar*>(widget)) {
            return tabBar;
        }
        if (fieldKindOf(widget) || widget->objectName() == QLatin1String("RichEdit1")) {
            return widget->objectName();
        }
    }
    return QStringLiteral("(none)");
}

struct KeyPress
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

} // namespace

Q_DECLARE_METATYPE(KeyPress)

class TestKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sheetKeys_data();
    void sheetKeys();
    void tabWalksEachSheetInItsOrder_data();
    void tabWalksEachSheetInItsOrder();
    void arrowKeysChooseWithinTheCategoryGroup();
    void commandKeys_data();
    void commandKeys();

private:
    void focus(const QString& control);

    ScriptedPrompts* m_prompts = nullptr;
    TfrmLumora* m_window = nullptr;
};

void TestKeyboard::init()
{
    m_prompts = new ScriptedPrompts;
    m_window = new TfrmLumora(*m_prompts, {QStringLiteral("lumora")});
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void TestKeyboard::cleanup()
{
    delete m_window;
    delete m_prompts;
}

void TestKeyboard::focus(const QString& control)
{
    QWidget* widget = control == tabBar ? m_window->pcAnfrage()->findChild<MultiRowTabBar*>()
                                        : m_window->pcAnfrage()->FindControlByName(control);
    QVERIFY(widget);
    widget->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(focusedControl(), control);
}

void TestKeyboard::sheetKeys_data()
{
    QTest::addColumn<int>("sheet");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<KeyPress>("press");
    QTest::addColumn<int>("expectedSheet");
    QTest::addColumn<QString>("expectedFocus");

    // The first field of each sheet in its keyboard order; the category memo of sheet 5 is disabled after a reset.
    const QStringList first{"RichEdit1",
                            "edStammInstitution",
                            "memProblembeschreibung",
                            "memLoesungsansatz",
                            "memAltLoesungsansatz",
                            "cbHintergrundStrittigerSachverhalt",
                            "edRelevanzAnzahlDiesesJahr",
                            "memDokumente"};
    const struct
    {
        const char* name;
        KeyPress press;
        int step;
    } keys[] = {
        {"Ctrl+Tab", {Qt::Key_Tab, Qt::ControlModifier}, 1},
        {"Ctrl+PageDown", {Qt::Key_PageDown, Qt::ControlModifier}, 1},
        // X11 reports Shift+Tab as Backtab, other platforms as Tab with Shift.
        {"Ctrl+Shift+Backtab", {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier}, -1},
        {"Ctrl+Shift+Tab", {Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier}, -1},
        {"Ctrl+PageUp", {Qt::Key_PageUp, Qt::ControlModifier}, -1},
    };
    const struct
    {
        int sheet;
        const char* focused;
    } starts[] = {
        {0, "RichEdit1"},
        {0, "tabbar"},
        {1, "edStammPLZ"},
        {1, "cmbStammAnrede"},
        {4, "memAltLoesungsansatz"},
        {6, "edRelevanzAnzahlKliniken"},
        {7, "memDokumentePerPost"},
        {7, "cbDokumenteAnonymisiert"},
        {7, "tabbar"},
    };
    for (const auto& start : starts) {
        for (const auto& key : keys) {
            const int target = (start.sheet + key.step + 8) % 8;
            QTest::addRow("%s on sheet %d, %s", start.focused, start.sheet, key.name)
                << start.sheet << QString::fromLatin1(start.focused) << key.press << target << first[target];
        }
    }
    // The tab bar's own keys move along the bar without wrapping and keep the focus there.
    QTest::newRow("Right on the tab bar") << 3 << tabBar << KeyPress{Qt::Key_Right, Qt::NoModifier} << 4 << tabBar;
    QTest::newRow("Left on the tab bar") << 3 << tabBar << KeyPress{Qt::Key_Left, Qt::NoModifier} << 2 << tabBar;
    QTest::newRow("Left at the first tab") << 0 << tabBar << KeyPress{Qt::Key_Left, Qt::NoModifier} << 0 << tabBar;
    QTest::newRow("End on the tab bar") << 2 << tabBar << KeyPress{Qt::Key_End, Qt::NoModifier} << 7 << tabBar;
}

void TestKeyboard::sheetKeys()
{
    QFETCH(int, sheet);
    QFETCH(QString, focused);
    QFETCH(KeyPress, press);
    QFETCH(int, expectedSheet);
    QFETCH(QString, expectedFocus);

    AnfrageNotebook* notebook = m_window->pcAnfrage();
    notebook->setCurrentIndex(sheet);
    focus(focused);
    const QString instructions = notebook->richEdit()->toPlainText();

    QTest::keyClick(QApplication::focusWidget(), press.key, press.modifiers);

    QCOMPARE(notebook->currentIndex(), expectedSheet);
    QTRY_COMPARE(focusedControl(), expectedFocus);
    // Nothing was typed on the way: no tab character in the field left, no change to the inquiry.
    QVERIFY(!m_window->modified());
    QCOMPARE(notebook->richEdit()->toPlainText(), instructions);
}

void TestKeyboard::tabWalksEachSheetInItsOrder_data()
{
    QTest::addColumn<int>("sheet");
    QTest::addColumn<QString>("category"); // the category checked before the walk, if any
    for (int sheet = 0; sheet < tabColumn.size(); ++sheet) {
        if (sheet == 5) {
            QTest::newRow("sheet 5, no category") << sheet << QString();
            QTest::newRow("sheet 5, category Sonstiges") << sheet << QStringLiteral("rbHintergrundKategorieSonstiges");
            QTest::newRow("sheet 5, category Abrechnung") << sheet << QStringLiteral("rbHintergrundAbrechnung");
        } else {
            QTest::addRow("sheet %d", sheet) << sheet << QString();
        }
    }
}

// From the tab bar, Tab enters the sheet at its first field, visits every field in its order and leaves the last
// one for the tab bar; Shift+Tab walks the same way back. Memos and the instructions view are left, not typed in.
void TestKeyboard::tabWalksEachSheetInItsOrder()
{
    QFETCH(int, sheet);
    QFETCH(QString, category);
    AnfrageNotebook* notebook = m_window->pcAnfrage();
    QStringList expected = tabColumn[sheet];
    if (sheet == 5) {
        // The reason memo takes input once "Sonstiges" is checked, the category memo with its category.
        notebook->checkBox(Field::cbHintergrundSonstigesSachverhalt)->setChecked(true);
        if (!category.isEmpty()) {
            setFieldChecked(fieldNamed(*notebook, category), true);
        }
        if (category != QLatin1String("rbHintergrundKategorieSonstiges")) {
            expected.removeOne(QStringLiteral("memHintergrundSonstigesKategorie"));
        }
        const QString stop = category.isEmpty() ? QStringLiteral("rbHintergrundKodierung") : category;
        expected.erase(std::remove_if(expected.begin(), expected.end(),
                                      [&stop](const QString& name) {
                                          return name.startsWith(QLatin1String("rb")) && name != stop;
                                      }),
                       expected.end());
    }
    expected << tabBar;
    notebook->setCurrentIndex(sheet);
    const QString instructions = notebook->richEdit()->toPlainText();

    for (const auto& [key, order] : {std::pair{Qt::Key_Tab, expected},
                                     std::pair{Qt::Key_Backtab, [&] {
                                                   QStringList reversed(expected.crbegin() + 1, expected.crend());
                                                   return reversed << tabBar;
                                               }()}}) {
        focus(tabBar);
        QStringList walked;
        for (int step = 0; step < order.size(); ++step) {
            QTest::keyClick(QApplication::focusWidget(), key,
                            key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            walked << focusedControl();
        }
        QCOMPARE(walked, order);
    }
    QCOMPARE(notebook->currentIndex(), sheet);
    for (QWidget* field : notebook->sheetFields(sheet)) {
        if (fieldKindOf(field) == FieldKind::Memo) {
            QCOMPARE(fieldText(field), QString());
        }
    }
    QCOMPARE(notebook->richEdit()->toPlainText(), instructions);
}

// Within the category group an arrow key chooses the next or previous category, as in every radio group whose
// buttons exclude each other, and the rule of the category memo runs as for a click; Tab still stops at the
// chosen one only.
void TestKeyboard::arrowKeysChooseWithinTheCategoryGroup()
{
    AnfrageNotebook* notebook = m_window->pcAnfrage();
    notebook->setCurrentIndex(5);
    const QStringList group = tabColumn[5].filter(QStringLiteral("rbHintergrund"));
    MemoEdit* memo = notebook->memo(Field::memHintergrundSonstigesKategorie);
    const auto chosen = [&] {
        QStringList checked;
        for (const QString& name : group) {
            if (fieldChecked(fieldNamed(*notebook, name))) {
                checked << name;
            }
        }
        return checked.join(QLatin1Char(','));
    };
    focus(group.first());
    QCOMPARE(chosen(), QString());
    QVERIFY(!m_window->modified());

    QStringList walked;
    QStringList checked;
    QList<bool> memoOpen;
    const auto step = [&](Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget(), key);
        walked << focusedControl();
        checked << chosen();
        memoOpen << memo->isEnabled();
    };
    for (int i = 1; i < group.size(); ++i) {
        step(Qt::Key_Down);
    }
    // At the last category the arrow stays; Up and Left go back, Right forward.
    step(Qt::Key_Down);
    step(Qt::Key_Up);
    step(Qt::Key_Left);
    step(Qt::Key_Right);

    const QStringList expected{group[1], group[2], group[3], group[4], group[4], group[3], group[2], group[3]};
    QCOMPARE(walked, expected);
    QCOMPARE(checked, expected);
    QCOMPARE(memoOpen, (QList<bool>{false, false, false, true, true, false, false, false}));
    QVERIFY(m_window->modified());

    // Tab leaves the chosen category for the tab bar, Shift+Tab goes back to the assurance before the group.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(focusedControl(), tabBar);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focusedControl(), group[3]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focusedControl(), QStringLiteral("cbHintergrundKeinStreitfall"));
}

// The keys of the file menu work wherever the focus is, in a memo as much as on the tab bar. The window is bound to
// a file and holds unsaved input, so that each command shows what it does: New and Open ask about the input (here
// it is given up; the open dialog is then cancelled), Save writes the file without a dialog, Save as asks for a
// name, Print warns and asks for a printer.
void TestKeyboard::commandKeys_data()
{
    QTest::addColumn<int>("sheet");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<KeyPress>("press");
    QTest::addColumn<QString>("events");
    QTest::addColumn<bool>("modifiedAfter");

    const KeyPress ctrlN{Qt::Key_N, Qt::ControlModifier};
    const KeyPress ctrlO{Qt::Key_O, Qt::ControlModifier};
    const KeyPress ctrlS{Qt::Key_S, Qt::ControlModifier};
    const KeyPress ctrlShiftS{Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier};
    const KeyPress ctrlP{Qt::Key_P, Qt::ControlModifier};
    QTest::newRow("Strg+N in an edit") << 1 << "edStammOrt" << ctrlN << "askToSave" << false;
    QTest::newRow("Strg+N in a memo") << 2 << "memProblembeschreibung" << ctrlN << "askToSave" << false;
    QTest::newRow("Strg+O in the combo box") << 1 << "cmbStammAnrede" << ctrlO << "askToSave open" << true;
    QTest::newRow("Strg+O in a memo") << 7 << "memDokumente" << ctrlO << "askToSave open" << true;
    QTest::newRow("Strg+S in a memo") << 3 << "memLoesungsansatz" << ctrlS << "saved" << false;
    QTest::newRow("Strg+S on a check box") << 7 << "cbDokumenteAnonymisiert" << ctrlS << "saved" << false;
    QTest::newRow("Strg+Umschalt+S in an edit") << 1 << "edStammOrt" << ctrlShiftS << "save" << true;
    QTest::newRow("Strg+Umschalt+S on the tab bar") << 4 << tabBar << ctrlShiftS << "save" << true;
    QTest::newRow("Strg+P in a memo") << 2 << "memProblembeschreibung" << ctrlP << "error print" << true;
    QTest::newRow("Strg+P in the instructions") << 0 << "RichEdit1" << ctrlP << "error print" << true;
}

void TestKeyboard::commandKeys()
{
    QFETCH(int, sheet);
    QFETCH(QString, focused);
    QFETCH(KeyPress, press);
    QFETCH(QString, events);
    QFETCH(bool, modifiedAfter);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("anfrage.xml"));
    m_prompts->saveAnswers = {file};
    m_window->findChild<QAction*>(QStringLiteral("Speichern1"))->trigger();
    QCOMPARE(m_window->fileName(), file);
    m_window->pcAnfrage()->edit(Field::edStammOrt)->setText(QStringLiteral("Kassel"));
    m_prompts->events.clear();
    m_prompts->saveChoices = {Prompts::SaveChoice::Discard};

    AnfrageNotebook* notebook = m_window->pcAnfrage();
    notebook->setCurrentIndex(sheet);
    focus(focused);
    QTest::keyClick(QApplication::focusWidget(), press.key, press.modifiers);

    QCOMPARE(m_prompts->events.join(u' '), events);
    QCOMPARE(m_window->modified(), modifiedAfter);
    // The key went to the command, not into the field.
    if (modifiedAfter) {
        QCOMPARE(notebook->edit(Field::edStammOrt)->text(), QStringLiteral("Kassel"));
    }
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
