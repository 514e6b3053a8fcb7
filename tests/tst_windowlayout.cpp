#include "ScriptedPrompts.h"

#include "app/uFrmLumora.h"
#include "form/AnfrageNotebook.h"

#include <QLabel>
#include <QMenuBar>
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

QTEST_MAIN(TestWindowLayout)
#include "tst_windowlayout.moc"
