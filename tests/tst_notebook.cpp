#include "FieldFilling.h"
#include "InquiryTestSupport.h"

#include "form/AnfrageNotebook.h"
#include "form/FieldAccess.h"
#include "form/MemoEdit.h"
#include "form/WrapCheckBox.h"
#include "inquiry/FieldRules.h"
#include "inquiry/Inquiry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>

namespace {

const QColor white(0xFF, 0xFF, 0xFF);
const QColor grey(0xF0, 0xF0, 0xF0);

} // namespace

class TestNotebook : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sheetsInOrder();
    void fieldsAreChildrenInEnumerationOrder();
    void fieldIdentityFindsItsNamedWidget();
    void assurancesWrapInBold_data();
    void assurancesWrapInBold();
    void keyboardOrderFollowsTabColumn();
    void comboBoxItems();
    void rulesOnClicks_data();
    void rulesOnClicks();
    void rulesFireOnChangesFromCode();
    void widgetsAndInquiryAgree_data();
    void widgetsAndInquiryAgree();
    void ownEditStaysInWidget();
    void memoEditsReachInquiry();
    void inquiryShownInWidgets();
    void resetFromFilledState();
    void resetOfUntouchedNotebookReportsChange();
    void everyFieldReportsChange();
    void instructionsViewReportsNothing();
    void findControlByName_data();
    void findControlByName();
    void memoKeepsEveryCharacter();
    void noLengthLimit();

private:
    QWidget* field(const char* name) const { return fieldNamed(*m_notebook, QString::fromLatin1(name)); }
    QAbstractButton* button(const char* name) const { return qobject_cast<QAbstractButton*>(field(name)); }

    AnfrageNotebook* m_notebook = nullptr;
    QSignalSpy* m_changes = nullptr;
};

void TestNotebook::init()
{
    m_notebook = new AnfrageNotebook;
    m_notebook->ResetFields();
    m_changes = new QSignalSpy(m_notebook, &AnfrageNotebook::anfrageChanged);
}

void TestNotebook::cleanup()
{
    delete m_changes;
    delete m_notebook;
}

void TestNotebook::sheetsInOrder()
{
    const QStringList names{"tsAusfuellhinweis", "tsStamm",    "tsProblembeschreibung", "tsLoesung", "tsAltLoesung",
                            "tsHintergrund",     "tsRelevanz", "tsDokumente2"};
    QCOMPARE(m_notebook->count(), 8);
    for (int i = 0; i < names.size(); ++i) {
        QCOMPARE(m_notebook->sheet(i)->objectName(), names[i]);
    }
    QCOMPARE(m_notebook->objectName(), QStringLiteral("pcAnfrage"));
}

void TestNotebook::fieldsAreChildrenInEnumerationOrder()
{
    int total = 0;
    for (int sheet = 1; sheet < 8; ++sheet) {
        QStringList fromTable;
        for (const FieldDef& entry : fieldDefs(sheet)) {
            fromTable << QString::fromLatin1(entry.name);
        }
        // The choices of the background sheet sit in the groups that name their questions; every other field is a
        // child of its sheet, in the order of the table.
        QStringList fromChildren;
        for (QObject* child : m_notebook->sheet(sheet)->children()) {
            if (auto* widget = qobject_cast<QWidget*>(child); widget && fieldKindOf(widget)) {
                fromChildren << widget->objectName();
            }
        }
        QStringList fromNotebook;
        for (QWidget* widget : m_notebook->sheetFields(sheet)) {
            fromNotebook << widget->objectName();
            QVERIFY(m_notebook->sheet(sheet)->isAncestorOf(widget));
        }
        if (sheet == 5) {
            QCOMPARE(fromChildren, QStringList{"cbHintergrundKeinStreitfall"});
        } else {
            QCOMPARE(fromChildren, fromTable);
        }
        QCOMPARE(fromNotebook, fromTable);
        total += fromTable.size();
    }
    QCOMPARE(total, 35);
}

void TestNotebook::keyboardOrderFollowsTabColumn()
{
    // Sheet 1: institution first, then the name row, then the rows below.
    const QStringList expected{"edStammInstitution", "cmbStammAnrede",          "edStammTitel",   "edStammVorname",
                               "edStammNachname",    "edStammAbteilungBereich", "edStammStrasse", "edStammPLZ",
                               "edStammOrt",         "edStammTelefon",          "edStammFax",     "edStammEMail"};
    for (int i = 1; i < expected.size(); ++i) {
        QWidget* next = field(expected[i - 1].toLatin1())->nextInFocusChain();
        // The combo box's own line edit is part of it.
        while (next && !fieldKindOf(next)) {
            next = next->nextInFocusChain();
        }
        QCOMPARE(next ? next->objectName() : QString(), expected[i]);
    }
}

void TestNotebook::comboBoxItems()
{
    auto* combo = m_notebook->comboBox(Field::cmbStammAnrede);
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->itemText(0), QString());
    QCOMPARE(combo->itemText(1), QStringLiteral("Frau"));
    QCOMPARE(combo->itemText(2), QStringLiteral("Herr"));
    QVERIFY(combo->isEditable());
    combo->setCurrentIndex(2);
    QCOMPARE(fieldText(combo), QStringLiteral("Herr"));
    combo->setCurrentIndex(0);
    QCOMPARE(fieldText(combo), QString());
    QTest::keyClicks(combo->lineEdit(), QStringLiteral("Dr. med."));
    QCOMPARE(fieldText(combo), QStringLiteral("Dr. med."));
}

// Clicks (names separated by blanks) on a fresh sheet 5, then the state afterwards as a string of flags:
// memKategorie enabled, memSachverhalt enabled, KeinStreitfall enabled, KeinStreitfall checked,
// Einzelfall enabled, Haeufig enabled (each 1 or 0).
void TestNotebook::rulesOnClicks_data()
{
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<QString>("state");

    QTest::newRow("nothing") << ""
                             << "001011";
    QTest::newRow("category Sonstiges") << "rbHintergrundKategorieSonstiges"
                                        << "101011";
    QTest::newRow("Sonstiges then Kodierung") << "rbHintergrundKategorieSonstiges rbHintergrundKodierung"
                                              << "001011";
    QTest::newRow("reason Sonstiges") << "cbHintergrundSonstigesSachverhalt"
                                      << "011011";
    QTest::newRow("reason Sonstiges twice") << "cbHintergrundSonstigesSachverhalt cbHintergrundSonstigesSachverhalt"
                                            << "001011";
    QTest::newRow("assurance then dispute") << "cbHintergrundKeinStreitfall cbHintergrundStrittigerSachverhalt"
                                            << "000011";
    QTest::newRow("dispute undone")
        << "cbHintergrundKeinStreitfall cbHintergrundStrittigerSachverhalt cbHintergrundStrittigerSachverhalt"
        << "001011";
    QTest::newRow("both disputes, one undone")
        << "cbHintergrundStrittigerSachverhalt cbHintergrundAktuellerRechtsstreit cbHintergrundAktuellerRechtsstreit"
        << "000011";
    QTest::newRow("both disputes undone") << "cbHintergrundStrittigerSachverhalt cbHintergrundAktuellerRechtsstreit "
                                             "cbHintergrundAktuellerRechtsstreit cbHintergrundStrittigerSachverhalt"
                                          << "001011";
    QTest::newRow("Einzelfall") << "cbHintergrundEinzelfall"
                                << "001010";
    QTest::newRow("Haeufig") << "cbHintergrundHaeufigerSachverhalt"
                             << "001001";
    QTest::newRow("Einzelfall blocks Haeufig") << "cbHintergrundEinzelfall cbHintergrundHaeufigerSachverhalt"
                                               << "001010";
    QTest::newRow("Einzelfall undone") << "cbHintergrundEinzelfall cbHintergrundEinzelfall"
                                       << "001011";
}

void TestNotebook::rulesOnClicks()
{
    QFETCH(QString, clicks);
    QFETCH(QString, state);

    const QStringList names = clicks.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& name : names) {
        m_changes->clear();
        auto* target = qobject_cast<QAbstractButton*>(fieldNamed(*m_notebook, name));
        QVERIFY2(target, qPrintable(name));
        const bool wasEnabled = target->isEnabled();
        target->click();
        if (wasEnabled) {
            QVERIFY2(!m_changes->isEmpty(), qPrintable(name + " reported no change"));
        }
    }

    auto* memKategorie = m_notebook->memo(Field::memHintergrundSonstigesKategorie);
    auto* memSachverhalt = m_notebook->memo(Field::memHintergrundSonstigesSachverhalt);
    auto* keinStreitfall = m_notebook->checkBox(Field::cbHintergrundKeinStreitfall);
    const auto flag = [](bool b) { return b ? QLatin1Char('1') : QLatin1Char('0'); };
    QString actual;
    actual += flag(memKategorie->isEnabled());
    actual += flag(memSachverhalt->isEnabled());
    actual += flag(keinStreitfall->isEnabled());
    actual += flag(keinStreitfall->isChecked());
    actual += flag(m_notebook->checkBox(Field::cbHintergrundEinzelfall)->isEnabled());
    actual += flag(m_notebook->checkBox(Field::cbHintergrundHaeufigerSachverhalt)->isEnabled());
    QCOMPARE(actual, state);
    QCOMPARE(memKategorie->color(), memKategorie->isEnabled() ? white : grey);
    QCOMPARE(memSachverhalt->color(), memSachverhalt->isEnabled() ? white : grey);
}

void TestNotebook::rulesFireOnChangesFromCode()
{
    // As the reader applies a file: both "schwierig" boxes end checked and disabled.
    setFieldChecked(field("cbHintergrundEinzelfall"), true);
    setFieldChecked(field("cbHintergrundHaeufigerSachverhalt"), true);
    QVERIFY(!button("cbHintergrundEinzelfall")->isEnabled());
    QVERIFY(!button("cbHintergrundHaeufigerSachverhalt")->isEnabled());

    // A dispute, then the assurance: checked but disabled.
    setFieldChecked(field("cbHintergrundStrittigerSachverhalt"), true);
    setFieldChecked(field("cbHintergrundKeinStreitfall"), true);
    QVERIFY(button("cbHintergrundKeinStreitfall")->isChecked());
    QVERIFY(!button("cbHintergrundKeinStreitfall")->isEnabled());

    // Radio buttons set one after another: only the last one stays checked.
    setFieldChecked(field("rbHintergrundKategorieSonstiges"), true);
    QVERIFY(m_notebook->memo(Field::memHintergrundSonstigesKategorie)->isEnabled());
    setFieldChecked(field("rbHintergrundGruppierung"), true);
    QVERIFY(!button("rbHintergrundKategorieSonstiges")->isChecked());
    QVERIFY(!m_notebook->memo(Field::memHintergrundSonstigesKategorie)->isEnabled());

    // Unchecking a radio button from code runs nothing.
    m_changes->clear();
    setFieldChecked(field("rbHintergrundGruppierung"), false);
    QVERIFY(!button("rbHintergrundGruppierung")->isChecked());
    QVERIFY(m_changes->isEmpty());
}

void TestNotebook::resetFromFilledState()
{
    for (const FieldDef& entry : fieldDefs()) {
        QWidget* widget = field(entry.name);
        if (entry.kind == FieldKind::CheckBox || entry.kind == FieldKind::RadioButton) {
            setFieldChecked(widget, true);
        } else {
            setFieldText(widget, QStringLiteral("Text\r\nzwei"));
        }
    }
    m_notebook->richEdit()->setPlainText(QStringLiteral("Hinweis"));
    m_notebook->setCurrentIndex(5);
    m_changes->clear();

    m_notebook->ResetFields();

    for (const FieldDef& entry : fieldDefs()) {
        QWidget* widget = field(entry.name);
        if (entry.kind == FieldKind::CheckBox || entry.kind == FieldKind::RadioButton) {
            QVERIFY2(!fieldChecked(widget), entry.name);
        } else {
            QVERIFY2(fieldText(widget).isEmpty(), entry.name);
        }
    }
    for (auto name : {u"memHintergrundSonstigesKategorie", u"memHintergrundSonstigesSachverhalt"}) {
        QVERIFY(!fieldNamed(*m_notebook, name)->isEnabled());
        QCOMPARE(static_cast<MemoEdit*>(fieldNamed(*m_notebook, name))->color(), grey);
    }
    for (auto name : {"cbHintergrundKeinStreitfall", "cbHintergrundEinzelfall", "cbHintergrundHaeufigerSachverhalt"}) {
        QVERIFY2(button(name)->isEnabled(), name);
    }
    QVERIFY(!m_changes->isEmpty());
    QCOMPARE(m_notebook->currentIndex(), 5);
    QCOMPARE(m_notebook->richEdit()->toPlainText(), QStringLiteral("Hinweis"));
}

void TestNotebook::resetOfUntouchedNotebookReportsChange()
{
    m_notebook->ResetFields();
    QVERIFY(!m_changes->isEmpty());
}

void TestNotebook::everyFieldReportsChange()
{
    // Enable the two memos that start disabled, as a user would.
    button("rbHintergrundKategorieSonstiges")->click();
    button("cbHintergrundSonstigesSachverhalt")->click();
    for (const FieldDef& entry : fieldDefs()) {
        QWidget* widget = field(entry.name);
        m_changes->clear();
        switch (entry.kind) {
        case FieldKind::Edit:
        case FieldKind::Memo:
            QTest::keyClick(widget, Qt::Key_A);
            break;
        case FieldKind::ComboBox:
            QTest::keyClick(static_cast<QComboBox*>(widget)->lineEdit(), Qt::Key_A);
            break;
        case FieldKind::CheckBox:
            // Checked and unchecked again, so that the boxes governed by this one stay clickable.
            static_cast<QAbstractButton*>(widget)->click();
            QVERIFY2(!m_changes->isEmpty(), entry.name);
            m_changes->clear();
            static_cast<QAbstractButton*>(widget)->click();
            break;
        case FieldKind::RadioButton:
            static_cast<QAbstractButton*>(widget)->click();
            break;
        }
        QVERIFY2(!m_changes->isEmpty(), entry.name);
    }
}

void TestNotebook::instructionsViewReportsNothing()
{
    QTest::keyClicks(m_notebook->richEdit(), QStringLiteral("Notiz"));
    QCOMPARE(m_notebook->richEdit()->toPlainText(), QStringLiteral("Notiz"));
    QVERIFY(m_changes->isEmpty());
}

void TestNotebook::fieldIdentityFindsItsNamedWidget()
{
    for (const FieldDef& entry : fieldDefs()) {
        QWidget* widget = m_notebook->field(entry.field);
        QVERIFY2(widget, entry.name);
        QCOMPARE(widget->objectName(), QString::fromLatin1(entry.name));
        QCOMPARE(widget, fieldNamed(*m_notebook, QString::fromLatin1(entry.name)));
        QCOMPARE(fieldDef(entry.field).name, entry.name);
    }
}

void TestNotebook::assurancesWrapInBold_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("sentence");
    QTest::newRow("no dispute") << "cbHintergrundKeinStreitfall" << true;
    QTest::newRow("anonymised") << "cbDokumenteAnonymisiert" << true;
    QTest::newRow("reason") << "cbHintergrundEinzelfall" << false;
    QTest::newRow("other reason") << "cbHintergrundSonstigesSachverhalt" << false;
}

// The two assurances are whole sentences: they wrap at the sheet's width and stand out in bold; the short choices
// keep one line in the sheet's font.
void TestNotebook::assurancesWrapInBold()
{
    QFETCH(QString, name);
    QFETCH(bool, sentence);
    auto* box = qobject_cast<QCheckBox*>(fieldNamed(*m_notebook, name));
    QVERIFY(box);
    QCOMPARE(qobject_cast<WrapCheckBox*>(box) != nullptr, sentence);
    QCOMPARE(box->font().bold(), sentence);
}

void TestNotebook::findControlByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("found");
    // Every field is found by its name in capitals and in small letters, so a lookup that folds only some letters
    // (one that stops at "y", say) misses a field here. The names are written out: they are what stored files use.
    const char* const fieldNames[] = {
        "edStammAbteilungBereich",
        "cmbStammAnrede",
        "edStammTitel",
        "edStammVorname",
        "edStammNachname",
        "edStammStrasse",
        "edStammPLZ",
        "edStammOrt",
        "edStammTelefon",
        "edStammFax",
        "edStammInstitution",
        "edStammEMail",
        "memProblembeschreibung",
        "memLoesungsansatz",
        "memAltLoesungsansatz",
        "memHintergrundSonstigesKategorie",
        "cbHintergrundStrittigerSachverhalt",
        "cbHintergrundAktuellerRechtsstreit",
        "cbHintergrundEinzelfall",
        "cbHintergrundHaeufigerSachverhalt",
        "cbHintergrundSonstigesSachverhalt",
        "memHintergrundSonstigesSachverhalt",
        "cbHintergrundKeinStreitfall",
        "rbHintergrundKodierung",
        "rbHintergrundZusatzentgelt",
        "rbHintergrundAbrechnung",
        "rbHintergrundGruppierung",
        "rbHintergrundKategorieSonstiges",
        "memRelevanzPexalSystem",
        "edRelevanzAnzahlDiesesJahr",
        "edRelevanzAnzahlVorherigesJahr",
        "edRelevanzAnzahlKliniken",
        "memDokumente",
        "memDokumentePerPost",
        "cbDokumenteAnonymisiert",
    };
    for (const char* name : fieldNames) {
        const QString exact = QString::fromLatin1(name);
        QTest::addRow("%s in capitals", name) << exact.toUpper() << exact;
        QTest::addRow("%s in small letters", name) << exact.toLower() << exact;
    }
    QTest::newRow("field") << "edStammOrt"
                           << "edStammOrt";
    QTest::newRow("mixed case") << "eDsTaMmOrT"
                                << "edStammOrt";
    QTest::newRow("notebook") << "PCANFRAGE"
                              << "pcAnfrage";
    QTest::newRow("sheet") << "tsStamm"
                           << "tsStamm";
    QTest::newRow("view") << "RichEdit1"
                          << "RichEdit1";
    QTest::newRow("instructions view") << "richedit1"
                                       << "RichEdit1";
    QTest::newRow("label") << "lblStammOrt"
                           << "";
    QTest::newRow("mark") << "Label10"
                          << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("longer") << "edStammOrtX"
                            << "";
    QTest::newRow("one letter more") << "edStammOrte"
                                     << "";
    QTest::newRow("blank behind") << "edStammOrt "
                                  << "";
    QTest::newRow("non-ASCII letter is exact") << QString::fromUtf8("edStammStraße") << "";
    QTest::newRow("umlaut is no A to Z letter") << "memLösungsansatz"
                                                << "";
    QTest::newRow("widget inside a field") << "qt_scrollarea_viewport"
                                           << "";
}

void TestNotebook::findControlByName()
{
    QFETCH(QString, name);
    QFETCH(QString, found);
    QWidget* control = m_notebook->FindControlByName(name);
    QCOMPARE(control ? control->objectName() : QString(), found);
}

void TestNotebook::memoKeepsEveryCharacter()
{
    MemoEdit* memo = m_notebook->memo(Field::memProblembeschreibung);
    const QString text = QString::fromUtf8("a\u00A0b\r\n\r\nc \r\n");
    memo->setText(text);
    QCOMPARE(memo->text(), text);
    memo->setText(QStringLiteral("x\ry\nz"));
    QCOMPARE(memo->text(), QStringLiteral("x\r\ny\r\nz"));

    // The same text again is no change.
    m_changes->clear();
    memo->setText(QStringLiteral("x\r\ny\nz"));
    QVERIFY(m_changes->isEmpty());

    // Shift+Enter is a line break the user typed as well.
    memo->clear();
    QTest::keyClicks(memo, QStringLiteral("ab"));
    QTest::keyClick(memo, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(memo, QStringLiteral("cd"));
    QCOMPARE(memo->text(), QStringLiteral("ab\r\ncd"));
}

void TestNotebook::noLengthLimit()
{
    const QString longText(40000, QLatin1Char('x'));
    setFieldText(field("edStammInstitution"), longText);
    QCOMPARE(fieldText(field("edStammInstitution")).size(), longText.size());
    setFieldText(field("cmbStammAnrede"), longText);
    QCOMPARE(fieldText(field("cmbStammAnrede")).size(), longText.size());
}

void TestNotebook::widgetsAndInquiryAgree_data()
{
    QTest::addColumn<QString>("steps");

    // "click:name" is the user's click, which a box closed for input ignores; "+name" and "-name" set a box from
    // code, as a file does, closed or not. Every sequence of the rule tests above, and more.
    QTest::newRow("category Sonstiges") << "click:rbHintergrundKategorieSonstiges";
    QTest::newRow("Sonstiges then Kodierung") << "click:rbHintergrundKategorieSonstiges click:rbHintergrundKodierung";
    QTest::newRow("reason Sonstiges twice")
        << "click:cbHintergrundSonstigesSachverhalt click:cbHintergrundSonstigesSachverhalt";
    QTest::newRow("dispute undone") << "click:cbHintergrundKeinStreitfall click:cbHintergrundStrittigerSachverhalt "
                                       "click:cbHintergrundStrittigerSachverhalt";
    QTest::newRow("both disputes undone")
        << "click:cbHintergrundStrittigerSachverhalt click:cbHintergrundAktuellerRechtsstreit "
           "click:cbHintergrundAktuellerRechtsstreit click:cbHintergrundStrittigerSachverhalt";
    QTest::newRow("click on a closed box")
        << "click:cbHintergrundStrittigerSachverhalt click:cbHintergrundKeinStreitfall";
    QTest::newRow("Einzelfall blocks Haeufig")
        << "click:cbHintergrundEinzelfall click:cbHintergrundHaeufigerSachverhalt";
    QTest::newRow("Einzelfall undone") << "click:cbHintergrundEinzelfall click:cbHintergrundEinzelfall";
    QTest::newRow("code: both schwierig, dispute then assurance")
        << "+cbHintergrundEinzelfall +cbHintergrundHaeufigerSachverhalt +cbHintergrundStrittigerSachverhalt "
           "+cbHintergrundKeinStreitfall";
    QTest::newRow("code: radio buttons one after another")
        << "+rbHintergrundKategorieSonstiges +rbHintergrundGruppierung -rbHintergrundGruppierung";
    QTest::newRow("code: Sonstiges unchecked runs nothing")
        << "+rbHintergrundKategorieSonstiges -rbHintergrundKategorieSonstiges";
    QTest::newRow("code then click") << "+cbHintergrundSonstigesSachverhalt click:cbHintergrundSonstigesSachverhalt "
                                        "+rbHintergrundAbrechnung click:rbHintergrundKategorieSonstiges";
}

// The same steps on the widgets and on an inquiry of its own end in the same state, field by field, and the
// notebook's inquiry is that state too.
void TestNotebook::widgetsAndInquiryAgree()
{
    QFETCH(QString, steps);

    Inquiry inquiry;
    FieldRules rules(inquiry);
    for (const QString& step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const bool click = step.startsWith(QLatin1String("click:"));
        const QString name = click ? step.mid(6) : step.mid(1);
        const FieldDef* row = fieldDef(name);
        QVERIFY2(row, qPrintable(step));
        if (click) {
            button(qPrintable(name))->click();
            if (inquiry.isEnabled(row->field)) {
                rules.setChecked(row->field, row->kind == FieldKind::RadioButton || !inquiry.isChecked(row->field));
            }
        } else {
            setFieldChecked(field(qPrintable(name)), step.front() == QLatin1Char('+'));
            rules.setChecked(row->field, step.front() == QLatin1Char('+'));
        }
    }
    QCOMPARE(fieldStates(*m_notebook), fieldStates(inquiry));
    QCOMPARE(fieldStates(m_notebook->inquiry()), fieldStates(inquiry));
}

// A rule that runs after the user typed changes the boxes, not the texts: the edit and the memo keep their cursor
// and their undo history, and the inquiry holds what was typed.
void TestNotebook::ownEditStaysInWidget()
{
    QLineEdit* ort = m_notebook->edit(Field::edStammOrt);
    QTest::keyClicks(ort, QStringLiteral("Kassel"));
    ort->setCursorPosition(2);
    MemoEdit* memo = m_notebook->memo(Field::memProblembeschreibung);
    QTest::keyClicks(memo, QStringLiteral("Zeile"));
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("zwei"));
    QTextCursor cursor = memo->textCursor();
    cursor.setPosition(3);
    memo->setTextCursor(cursor);

    button("cbHintergrundStrittigerSachverhalt")->click();
    button("rbHintergrundKategorieSonstiges")->click();

    QCOMPARE(ort->cursorPosition(), 2);
    QVERIFY(ort->isUndoAvailable());
    QCOMPARE(memo->textCursor().position(), 3);
    QVERIFY(memo->document()->isUndoAvailable());
    QCOMPARE(m_notebook->inquiry().text(Field::edStammOrt), QStringLiteral("Kassel"));
    QCOMPARE(m_notebook->inquiry().text(Field::memProblembeschreibung), QStringLiteral("Zeile\r\nzwei"));
    QVERIFY(!m_notebook->inquiry().isEnabled(Field::cbHintergrundKeinStreitfall));
}

// Every kind of edit of a memo reaches the inquiry as the memo's text: typing, line breaks, deleting across them,
// pasting, a line break within a paragraph, emptying.
void TestNotebook::memoEditsReachInquiry()
{
    MemoEdit* memo = m_notebook->memo(Field::memProblembeschreibung);
    memo->setText(QStringLiteral("erste Zeile\r\nzweite Zeile\r\n\r\nvierte"));
    const auto agree = [this, memo](const char* step) {
        const QString held = m_notebook->inquiry().text(Field::memProblembeschreibung);
        QVERIFY2(held == memo->text(), step);
    };
    agree("set");
    const auto at = [memo](int position) {
        QTextCursor cursor = memo->textCursor();
        cursor.setPosition(position);
        memo->setTextCursor(cursor);
    };
    at(14);
    QTest::keyClicks(memo, QStringLiteral("abc"));
    memo->textCursor().insertText(QStringLiteral("äß😀"));
    agree("typed in the second line");
    QTest::keyClick(memo, Qt::Key_Return);
    agree("line broken");
    at(12);
    QTest::keyClick(memo, Qt::Key_Backspace);
    agree("first two lines joined");
    at(0);
    QTest::keyClick(memo, Qt::Key_Delete);
    agree("first character deleted");
    QTextCursor cursor = memo->textCursor();
    cursor.setPosition(3);
    cursor.setPosition(20, QTextCursor::KeepAnchor);
    cursor.insertText(QStringLiteral("A\nB\r\nC"));
    agree("a selection across lines replaced by several lines");
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(memo, QStringLiteral("nach einem Zeilenumbruch im Absatz"));
    agree("line break within the paragraph");
    at(1);
    QTest::keyClicks(memo, QStringLiteral("x"));
    agree("typed before it");
    memo->selectAll();
    QTest::keyClick(memo, Qt::Key_Delete);
    agree("emptied");
    QTest::keyClicks(memo, QStringLiteral("neu"));
    agree("typed into the empty memo");
}

// An inquiry given to the notebook (Open, a recovery copy) is what the widgets show, rules and all.
void TestNotebook::inquiryShownInWidgets()
{
    QTest::keyClicks(m_notebook->edit(Field::edStammOrt), QStringLiteral("Kassel"));
    Inquiry inquiry;
    fillFullInquiry(inquiry);
    m_changes->clear();
    m_notebook->setInquiry(inquiry);
    QVERIFY(!m_changes->isEmpty());
    QCOMPARE(fieldStates(*m_notebook), fieldStates(inquiry));

    // And back to the emptied form.
    m_notebook->setInquiry(Inquiry());
    AnfrageNotebook reset;
    reset.ResetFields();
    QCOMPARE(fieldStates(*m_notebook), fieldStates(reset));
}

QTEST_MAIN(TestNotebook)
#include "tst_notebook.moc"
