#include "form/MultiRowTabBar.h"

#include <QMap>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

const QStringList kCaptions{"Ausfüllhinweis",   "1. Stammformblatt",     "2. Problembeschreibung",
                            "3. Lösungsansatz", "4. alternative Lösung", "5. Hintergrund",
                            "6. Relevanz",      "7. Dokumente"};

// The main window's eight tabs in its font, the bar as high as its rows need at that width.
std::unique_ptr<MultiRowTabBar> makeBar(int width)
{
    auto bar = std::make_unique<MultiRowTabBar>();
    bar->setFont(QFont("Tahoma", 8));
    for (const QString& caption : kCaptions) {
        bar->addTab(caption);
    }
    bar->resize(width, bar->heightForWidth(width));
    return bar;
}

// The tab indexes of each row as drawn, top to bottom, each row left to right.
QList<QList<int>> drawnRows(const MultiRowTabBar& bar)
{
    QMap<int, QMap<int, int>> byPosition;
    for (int i = 0; i < bar.count(); ++i) {
        byPosition[bar.tabRect(i).y()][bar.tabRect(i).x()] = i;
    }
    QList<QList<int>> rows;
    for (const auto& row : byPosition) {
        rows.append(row.values());
    }
    return rows;
}

} // namespace

class TestMultiRowTabBar : public QObject
{
    Q_OBJECT

private slots:
    void startsEmptyAndTheFirstTabBecomesCurrent();
    void wrapsWhenTheTabsDoNotFit_data();
    void wrapsWhenTheTabsDoNotFit();
    void tabsTileTheBarInReadingOrder_data();
    void tabsTileTheBarInReadingOrder();
    void currentRowIsDrawnAtTheBottom_data();
    void currentRowIsDrawnAtTheBottom();
    void mousePressSelectsTheTab();
    void setCurrentIndexWithoutChangeEmitsNothing_data();
    void setCurrentIndexWithoutChangeEmitsNothing();
    void arrowKeysMoveTheCurrentTab_data();
    void arrowKeysMoveTheCurrentTab();
    void heightGrowsAsTheWidthShrinks();
    void layoutGivesTheBarTheHeightOfItsRows();
};

void TestMultiRowTabBar::startsEmptyAndTheFirstTabBecomesCurrent()
{
    MultiRowTabBar bar;
    QCOMPARE(bar.count(), 0);
    QCOMPARE(bar.currentIndex(), -1);
    QCOMPARE(bar.rowCount(), 0);
    QVERIFY(bar.tabRect(0).isNull());

    QSignalSpy spy(&bar, &MultiRowTabBar::currentChanged);
    QCOMPARE(bar.addTab("Eins"), 0);
    QCOMPARE(bar.addTab("Zwei"), 1);
    QCOMPARE(bar.currentIndex(), 0);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 0);
    QCOMPARE(bar.tabText(1), QString("Zwei"));
}

void TestMultiRowTabBar::wrapsWhenTheTabsDoNotFit_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("severalRows");
    QTest::newRow("window width") << 661 << true;
    QTest::newRow("wide") << 2000 << false;
}

void TestMultiRowTabBar::wrapsWhenTheTabsDoNotFit()
{
    QFETCH(int, width);
    QFETCH(bool, severalRows);
    const auto bar = makeBar(width);
    QCOMPARE(bar->rowCount() > 1, severalRows);
    QCOMPARE(drawnRows(*bar).size(), bar->rowCount());
}

void TestMultiRowTabBar::tabsTileTheBarInReadingOrder_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("narrower than any tab") << 100;
    QTest::newRow("narrow") << 300;
    QTest::newRow("window width") << 661;
    QTest::newRow("wide") << 2000;
}

void TestMultiRowTabBar::tabsTileTheBarInReadingOrder()
{
    QFETCH(int, width);
    const auto bar = makeBar(width);
    bar->setCurrentIndex(bar->count() - 1); // the last row is at the bottom anyway
    for (int i = 0; i < bar->count(); ++i) {
        QVERIFY2(bar->rect().contains(bar->tabRect(i)), qPrintable(bar->tabText(i)));
        for (int j = i + 1; j < bar->count(); ++j) {
            QVERIFY2(!bar->tabRect(i).intersects(bar->tabRect(j)),
                     qPrintable(bar->tabText(i) + " / " + bar->tabText(j)));
        }
    }

    // With the last tab current, the rows are drawn in reading order; each row is gapless from the left edge and,
    // when there are several rows, reaches the right edge.
    const QList<QList<int>> rows = drawnRows(*bar);
    int next = 0;
    for (const QList<int>& row : rows) {
        int x = 0;
        for (int index : row) {
            QCOMPARE(index, next++);
            QCOMPARE(bar->tabRect(index).x(), x);
            x += bar->tabRect(index).width();
        }
        if (rows.size() > 1) {
            QCOMPARE(x, width);
        } else {
            QVERIFY(x < width);
        }
    }
    QCOMPARE(rows.size() * bar->tabRect(0).height(), bar->heightForWidth(width));
}

void TestMultiRowTabBar::currentRowIsDrawnAtTheBottom_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("index");
    for (int width : {300, 661}) {
        for (int index = 0; index < kCaptions.size(); ++index) {
            QTest::addRow("width %d, tab %d", width, index) << width << index;
        }
    }
}

void TestMultiRowTabBar::currentRowIsDrawnAtTheBottom()
{
    QFETCH(int, width);
    QFETCH(int, index);
    const auto bar = makeBar(width);
    bar->setCurrentIndex(bar->count() - 1);
    QList<QList<int>> readingOrder = drawnRows(*bar);

    bar->setCurrentIndex(index);
    const QList<QList<int>> rows = drawnRows(*bar);
    QVERIFY(rows.last().contains(index));
    QCOMPARE(bar->tabRect(index).bottom(), bar->height() - 1);

    // Only the current row moved; the others keep their order above it.
    readingOrder.removeOne(rows.last());
    readingOrder.append(rows.last());
    QCOMPARE(rows, readingOrder);
}

void TestMultiRowTabBar::mousePressSelectsTheTab()
{
    const auto bar = makeBar(661);
    bar->show();
    QVERIFY(QTest::qWaitForWindowExposed(bar.get()));
    const int target = kCaptions.size() - 1;
    QVERIFY(bar->tabRect(target).y() < bar->tabRect(bar->currentIndex()).y());

    QSignalSpy spy(bar.get(), &MultiRowTabBar::currentChanged);
    QTest::mousePress(bar.get(), Qt::RightButton, {}, bar->tabRect(target).center());
    QCOMPARE(spy.count(), 0);
    QTest::mouseClick(bar.get(), Qt::LeftButton, {}, bar->tabRect(target).center());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), target);
    QCOMPARE(bar->currentIndex(), target);
    QCOMPARE(bar->tabRect(target).bottom(), bar->height() - 1);
}

void TestMultiRowTabBar::setCurrentIndexWithoutChangeEmitsNothing_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("current") << 2;
    QTest::newRow("negative") << -1;
    QTest::newRow("past the end") << int(kCaptions.size());
}

void TestMultiRowTabBar::setCurrentIndexWithoutChangeEmitsNothing()
{
    QFETCH(int, index);
    const auto bar = makeBar(661);
    bar->setCurrentIndex(2);
    QSignalSpy spy(bar.get(), &MultiRowTabBar::currentChanged);
    bar->setCurrentIndex(index);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(bar->currentIndex(), 2);
}

void TestMultiRowTabBar::arrowKeysMoveTheCurrentTab_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected");
    QTest::newRow("right") << 3 << int(Qt::Key_Right) << 4;
    QTest::newRow("right into the next row") << 4 << int(Qt::Key_Right) << 5;
    QTest::newRow("left") << 3 << int(Qt::Key_Left) << 2;
    QTest::newRow("left at the first tab") << 0 << int(Qt::Key_Left) << 0;
    QTest::newRow("right at the last tab") << 7 << int(Qt::Key_Right) << 7;
    QTest::newRow("home") << 5 << int(Qt::Key_Home) << 0;
    QTest::newRow("end") << 2 << int(Qt::Key_End) << 7;
}

void TestMultiRowTabBar::arrowKeysMoveTheCurrentTab()
{
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, expected);
    const auto bar = makeBar(661);
    bar->setCurrentIndex(start);
    QSignalSpy spy(bar.get(), &MultiRowTabBar::currentChanged);
    QTest::keyClick(bar.get(), Qt::Key(key));
    QCOMPARE(bar->currentIndex(), expected);
    QCOMPARE(spy.count(), expected == start ? 0 : 1);
}

void TestMultiRowTabBar::heightGrowsAsTheWidthShrinks()
{
    const auto bar = makeBar(661);
    const int oneRow = bar->sizeHint().height();
    QCOMPARE(bar->heightForWidth(2000), oneRow);
    int previous = oneRow;
    for (int width : {1000, 661, 400, 300, 200, 100}) {
        QVERIFY2(bar->heightForWidth(width) >= previous, qPrintable(QString::number(width)));
        previous = bar->heightForWidth(width);
    }
    QVERIFY(bar->heightForWidth(661) > oneRow);
    QCOMPARE(bar->heightForWidth(100), int(kCaptions.size()) * oneRow);
}

void TestMultiRowTabBar::layoutGivesTheBarTheHeightOfItsRows()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new MultiRowTabBar;
    bar->setFont(QFont("Tahoma", 8));
    for (const QString& caption : kCaptions) {
        bar->addTab(caption);
    }
    layout->addWidget(bar);
    layout->addWidget(new QWidget, 1);
    window.resize(2000, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(bar->height(), bar->sizeHint().height());
    QCOMPARE(bar->rowCount(), 1);

    window.resize(661, 400);
    QTRY_COMPARE(bar->height(), bar->heightForWidth(661));
    const int rowsBefore = bar->rowCount();
    QVERIFY(rowsBefore > 1);

    // A larger font needs more rows at the same width.
    bar->setFont(QFont("Tahoma", 16));
    QTRY_COMPARE(bar->height(), bar->heightForWidth(661));
    QVERIFY(bar->rowCount() > rowsBefore);
    QCOMPARE(bar->tabRect(bar->currentIndex()).bottom(), bar->height() - 1);
}

QTEST_MAIN(TestMultiRowTabBar)
#include "tst_multirowtabbar.moc"
