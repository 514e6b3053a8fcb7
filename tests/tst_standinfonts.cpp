#include "fonts/StandInFonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>
#include <QTest>

// The fonts the window (Tahoma) and the printout (Arial) ask for, on a system with them (Windows) and one
// without them (Linux, Wine), where stand-ins fill in.
class TestStandInFonts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void familyOrStandIn_data();
    void familyOrStandIn();
    void arialMetrics();
};

void TestStandInFonts::initTestCase()
{
    // As the programs do at start; the folder beside a test holds no fonts, so only a stand-in the system has
    // can fill in.
    const QStringList used = standInForMissingFonts(QApplication::applicationDirPath() + QStringLiteral("/fonts"));
    for (const QString& family : used) {
        QVERIFY2(QFontDatabase::hasFamily(family), qPrintable(family));
    }
}

void TestStandInFonts::familyOrStandIn_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("standIn");
    QTest::newRow("printout") << "Arial"
                              << "Liberation Sans";
    QTest::newRow("window") << "Tahoma"
                            << "DejaVu Sans";
}

void TestStandInFonts::familyOrStandIn()
{
    QFETCH(QString, family);
    QFETCH(QString, standIn);
    const QString resolved = QFontInfo(QFont(family, 10)).family();
    QVERIFY2(resolved == family || resolved == standIn, qPrintable(resolved));
    QFont bold(family, 10);
    bold.setBold(true);
    QVERIFY(QFontInfo(bold).bold());
}

void TestStandInFonts::arialMetrics()
{
    // The printout is laid out for Arial's widths, which its stand-in shares: Arial's advances of these glyphs
    // add up to 20150 units of 2048 to the em, without kerning, as the printout measures. The font's own units are
    // compared: how a screen rounds them differs between font engines.
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(2048);
    const QRawFont raw = QRawFont::fromFont(arial);
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(
        raw.glyphIndexesForString(QStringLiteral("Anfrage an das Talvor")), QRawFont::UseDesignMetrics);
    qreal sum = 0;
    for (const QPointF& advance : advances) {
        sum += advance.x();
    }
    QCOMPARE(qRound(sum), 20150);
}

QTEST_MAIN(TestStandInFonts)
#include "tst_standinfonts.moc"
