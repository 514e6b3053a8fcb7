#include "FieldFilling.h"
#include "ScriptedPrompts.h"

#include "app/uFrmLumora.h"
#include "form/AnfrageNotebook.h"
#include "form/MemoEdit.h"

#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>

// Pasting into every text widget of the window: with nothing to paste (no clipboard owner, no primary selection,
// data without a single format) nothing happens; with text, the text arrives. Run on the offscreen platform and,
// through CTest, under a real X server, whose clipboard hands out empty data where offscreen hands out none.
class TestPaste : public QObject
{
    Q_OBJECT

private slots:
    void emptyClipboard_data();
    void emptyClipboard();
    void textArrives_data();
    void textArrives();

private:
    static void addGestureRows();
};

namespace {

// The widget that receives keys and mouse clicks for a text field, and its current text.
QWidget* inputOf(QWidget* field)
{
    if (auto* combo = qobject_cast<QComboBox*>(field)) {
        return combo->lineEdit();
    }
    if (auto* area = qobject_cast<QAbstractScrollArea*>(field)) {
        return area->viewport();
    }
    return field;
}

QString textOf(QWidget* field)
{
    if (auto* memo = qobject_cast<MemoEdit*>(field)) {
        return memo->text();
    }
    if (auto* rich = qobject_cast<QTextEdit*>(field)) {
        return rich->toPlainText();
    }
    if (auto* combo = qobject_cast<QComboBox*>(field)) {
        return combo->currentText();
    }
    return qobject_cast<QLineEdit*>(field)->text();
}

// Every field that takes text, and the instructions view, with the sheet it lies on.
QList<QPair<int, QWidget*>> textWidgets(const AnfrageNotebook& notebook)
{
    QList<QPair<int, QWidget*>> widgets{{0, notebook.richEdit()}};
    for (int sheet = 1; sheet < notebook.count(); ++sheet) {
        for (QWidget* field : notebook.sheetFields(sheet)) {
            if (qobject_cast<QLineEdit*>(field) || qobject_cast<QPlainTextEdit*>(field) ||
                qobject_cast<QComboBox*>(field)) {
                widgets.append({sheet, field});
            }
        }
    }
    return widgets;
}

void paste(QWidget* field, const QString& gesture)
{
    QWidget* input = inputOf(field);
    QWidget* keys = qobject_cast<QAbstractScrollArea*>(field) ? field : input;
    if (gesture == QLatin1String("Ctrl+V")) {
        QTest::keyClick(keys, Qt::Key_V, Qt::ControlModifier);
    } else if (gesture == QLatin1String("Shift+Insert")) {
        QTest::keyClick(keys, Qt::Key_Insert, Qt::ShiftModifier);
    } else {
        QTest::mouseClick(input, Qt::MiddleButton, Qt::NoModifier, QPoint(5, 5));
    }
}

} // namespace

void TestPaste::addGestureRows()
{
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<QString>("clipboard"); // "cleared", "no formats"
    for (const char* gesture : {"Ctrl+V", "Shift+Insert", "middle click"}) {
        for (const char* clipboard : {"cleared", "no formats"}) {
            QTest::addRow("%s, %s", gesture, clipboard)
                << QString::fromLatin1(gesture) << QString::fromLatin1(clipboard);
        }
    }
}

void TestPaste::emptyClipboard_data()
{
    addGestureRows();
}

void TestPaste::emptyClipboard()
{
    QFETCH(QString, gesture);
    QFETCH(QString, clipboard);

    QClipboard* board = QGuiApplication::clipboard();
    for (QClipboard::Mode mode : {QClipboard::Clipboard, QClipboard::Selection}) {
        if (clipboard == QLatin1String("cleared")) {
            // On X11 this gives up the selection: nobody owns it, as right after logging in.
            board->clear(mode);
        } else {
            board->setMimeData(new QMimeData, mode);
        }
    }

    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    int pasted = 0;
    for (const auto& [sheet, field] : textWidgets(*window.pcAnfrage())) {
        if (!field->isEnabled()) {
            continue;
        }
        window.pcAnfrage()->setCurrentIndex(sheet);
        field->setFocus();
        const QString before = textOf(field);
        paste(field, gesture);
        QVERIFY2(textOf(field) == before, qPrintable(field->objectName()));
        ++pasted;
    }
    QCOMPARE(pasted, 22); // the instructions view and the 21 enabled fields that take text
    QVERIFY(!window.modified());
    QVERIFY(prompts.events.isEmpty());
}

void TestPaste::textArrives_data()
{
    QTest::addColumn<QString>("gesture");
    QTest::newRow("Ctrl+V") << QStringLiteral("Ctrl+V");
    QTest::newRow("Shift+Insert") << QStringLiteral("Shift+Insert");
    QTest::newRow("middle click") << QStringLiteral("middle click");
}

void TestPaste::textArrives()
{
    QFETCH(QString, gesture);
    QClipboard* board = QGuiApplication::clipboard();
    const QClipboard::Mode mode =
        gesture == QLatin1String("middle click") ? QClipboard::Selection : QClipboard::Clipboard;
    if (mode == QClipboard::Selection && !board->supportsSelection()) {
        QSKIP("this platform has no primary selection");
    }
    board->setText(QStringLiteral("Kassel"), mode);

    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (const char* name : {"edStammOrt", "memProblembeschreibung", "cmbStammAnrede"}) {
        QWidget* field = fieldNamed(*window.pcAnfrage(), QString::fromLatin1(name));
        window.pcAnfrage()->setCurrentIndex(name[0] == 'm' ? 2 : 1);
        field->setFocus();
        paste(field, gesture);
        QCOMPARE(textOf(field), QStringLiteral("Kassel"));
    }
    QVERIFY(window.modified());
}

QTEST_MAIN(TestPaste)
#include "tst_paste.moc"
