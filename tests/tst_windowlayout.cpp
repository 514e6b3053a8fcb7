#include "ScriptedPrompts.h"

#include "app/WindowPlacement.h"
#include "app/uFrmLumora.h"
#include "form/AnfrageNotebook.h"
#include "form/ChoiceGroupBox.h"
#include "inquiry/FieldTable.h"

#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>

namespace {

QString nameOf(const QWidget* widget)
{
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

// What is wrong with a sheet as it is laid out now: a widget that sticks out of the sheet, one squeezed below the
// size its content needs (a cut caption, a wrapped sentence missing its last line), two widgets on top of each
// other.
QStringList layoutFaults(QWidget* sheet)
{
    QList<QWidget*> widgets;
    for (QObject* child : sheet->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        // An overlay that only paints (the marks of missing input) lies over the others by design.
        if (widget && widget->isVisibleTo(sheet) && !widget->testAttribute(Qt::WA_TransparentForMouseEvents)) {
            widgets.append(widget);
        }
    }
    QStringList faults;
    // The groups of the background sheet hold its choices; what is true of a sheet is true of them.
    for (QWidget* widget : std::as_const(widgets)) {
        if (auto* group = qobject_cast<ChoiceGroupBox*>(widget)) {
            faults << layoutFaults(group);
        }
    }
    for (QWidget* widget : widgets) {
        const QRect geometry = widget->geometry();
        if (!sheet->rect().contains(geometry)) {
            faults << QStringLiteral("%1 sticks out of the sheet").arg(nameOf(widget));
        }
        // A size set by the program (the fixed height of a memo) stands for the widget's own wish.
        QSize needed = widget->minimumSizeHint();
        if (widget->minimumWidth() > 0) {
            needed.setWidth(widget->minimumWidth());
        }
        if (widget->minimumHeight() > 0) {
            needed.setHeight(widget->minimumHeight());
        }
        const int neededHeight =
            widget->hasHeightForWidth() ? widget->heightForWidth(widget->width()) : needed.height();
        if (widget->height() < neededHeight) {
            faults << QStringLiteral("%1 cut: %2 high, needs %3")
                          .arg(nameOf(widget))
                          .arg(widget->height())
                          .arg(neededHeight);
        }
        if (widget->width() < needed.width() && widget->width() < widget->maximumWidth()) {
            faults << QStringLiteral("%1 cut: %2 wide, needs %3")
                          .arg(nameOf(widget))
                          .arg(widget->width())
                          .arg(needed.width());
        }
    }
    for (int i = 0; i < widgets.size(); ++i) {
        for (int j = i + 1; j < widgets.size(); ++j) {
            if (widgets[i]->geometry().intersects(widgets[j]->geometry())) {
                faults << QStringLiteral("%1 overlaps %2").arg(nameOf(widgets[i]), nameOf(widgets[j]));
            }
        }
    }
    return faults;
}

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
    }
}

} // namespace

class TestWindowLayout : public QObject
{
    Q_OBJECT

private slots:
    void everySheetLaidOutWithoutFaults_data();
    void everySheetLaidOutWithoutFaults();
    void choosingSheetNeverGrowsTheWindow();
    void fittedFrame_data();
    void fittedFrame();
    void sheetScrollsToTheFocusedField();
    void windowOpensWithinTheScreen();
};

void TestWindowLayout::everySheetLaidOutWithoutFaults_data()
{
    QTest::addColumn<QSize>("size");  // empty for the window's minimum size
    QTest::addColumn<bool>("client"); // the size between the menu and the status bar, not of the whole window
    QTest::newRow("minimum") << QSize() << false;
    QTest::newRow("designed client 661x709") << QSize(661, 709) << true;
    QTest::newRow("full screen 1280x1024") << QSize(1280, 1024) << false;
}

void TestWindowLayout::everySheetLaidOutWithoutFaults()
{
    QFETCH(QSize, size);
    QFETCH(bool, client);
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    settle();
    QVERIFY(!window.minimumSize().isEmpty());
    if (size.isEmpty()) {
        size = window.minimumSize();
    } else if (client) {
        size += QSize(0, window.menuBar()->height() + window.statusBar()->height());
    }
    window.resize(size);
    settle();
    QCOMPARE(window.size(), size);

    AnfrageNotebook* notebook = window.pcAnfrage();
    QStringList faults;
    for (int index = 0; index < notebook->count(); ++index) {
        notebook->setCurrentIndex(index);
        settle();
        for (const QString& fault : layoutFaults(notebook->sheet(index))) {
            faults << QStringLiteral("sheet %1: %2").arg(index).arg(fault);
        }
    }
    // The notebook itself: the tab bar shows all its rows, the sheet fills the rest.
    faults << layoutFaults(notebook);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestWindowLayout::choosingSheetNeverGrowsTheWindow()
{
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    settle();
    const QSize minimum = window.minimumSize();
    window.resize(minimum);
    settle();
    for (int round = 0; round < 2; ++round) {
        for (int index = 0; index < window.pcAnfrage()->count(); ++index) {
            window.pcAnfrage()->setCurrentIndex(index);
            settle();
            QCOMPARE(window.size(), minimum);
            QCOMPARE(window.minimumSize(), minimum);
        }
    }
}

void TestWindowLayout::fittedFrame_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("fitted");
    // A laptop screen of 1024 by 768 with a task bar of 40 pixels at the bottom.
    const QRect laptop(0, 0, 1024, 728);
    QTest::newRow("fits") << QRect(100, 20, 700, 700) << laptop << QRect(100, 20, 700, 700);
    QTest::newRow("status bar under the task bar") << QRect(100, 20, 700, 790) << laptop << QRect(100, 0, 700, 728);
    QTest::newRow("low on the screen") << QRect(100, 300, 700, 600) << laptop << QRect(100, 128, 700, 600);
    QTest::newRow("title bar above the screen") << QRect(-50, -20, 700, 600) << laptop << QRect(0, 0, 700, 600);
    QTest::newRow("task bar at the top") << QRect(0, 0, 700, 700) << QRect(0, 40, 1024, 728) << QRect(0, 40, 700, 700);
    QTest::newRow("second screen") << QRect(2000, 900, 900, 400) << QRect(1920, 0, 1280, 984)
                                   << QRect(2000, 584, 900, 400);
    QTest::newRow("wider than the screen") << QRect(-10, 0, 1400, 500) << laptop << QRect(0, 0, 1024, 500);
}

void TestWindowLayout::fittedFrame()
{
    QFETCH(QRect, frame);
    QFETCH(QRect, available);
    QFETCH(QRect, fitted);
    QCOMPARE(::fittedFrame(frame, available), fitted);
}

// In a window lower than the sheet, the sheet scrolls, and the field that takes the focus comes into sight.
void TestWindowLayout::sheetScrollsToTheFocusedField()
{
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.resize(window.minimumSize());
    settle();
    AnfrageNotebook* notebook = window.pcAnfrage();
    notebook->setCurrentIndex(1);
    settle();
    auto* scroll = notebook->findChild<QScrollArea*>();
    QVERIFY(scroll);
    QVERIFY(scroll->verticalScrollBar()->isVisible());
    for (Field id : {Field::edStammEMail, Field::edStammInstitution, Field::edStammFax}) {
        QWidget* field = notebook->field(id);
        field->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), field);
        settle();
        const QRect shown(field->mapTo(scroll->viewport(), QPoint(0, 0)), field->size());
        QVERIFY2(scroll->viewport()->rect().contains(shown), qPrintable(field->objectName()));
    }
    // Where the window has the size the sheets were made for, nothing scrolls.
    window.resize(661, 709 + window.menuBar()->height() + window.statusBar()->height());
    settle();
    for (int index = 0; index < notebook->count(); ++index) {
        notebook->setCurrentIndex(index);
        settle();
        QVERIFY2(!scroll->verticalScrollBar()->isVisible(), qPrintable(QString::number(index)));
        QVERIFY(!scroll->horizontalScrollBar()->isVisible());
    }
}

// A place and size saved on a larger screen (or before a task bar took its room) do not carry the window, its
// status bar or its title bar off the screen's available area.
void TestWindowLayout::windowOpensWithinTheScreen()
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    {
        ScriptedPrompts prompts;
        TfrmLumora window(prompts, {QStringLiteral("lumora")});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.setGeometry(QRect(available.topLeft() + QPoint(40, 200), available.size() + QSize(200, 300)));
        settle();
        QVERIFY(window.close());
    }
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY2(available.contains(window.frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                            .arg(window.frameGeometry().x())
                                                                            .arg(window.frameGeometry().y())
                                                                            .arg(window.frameGeometry().width())
                                                                            .arg(window.frameGeometry().height())));
    const QRect statusBar(window.statusBar()->mapToGlobal(QPoint(0, 0)), window.statusBar()->size());
    QVERIFY(available.contains(statusBar));
}

QTEST_MAIN(TestWindowLayout)
#include "tst_windowlayout.moc"
