#include "PdfText.h"

#include "inquiry/FieldRules.h"
#include "inquiry/Inquiry.h"
#include "print/PdfExport.h"
#include "print/QtCanvas.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPaintEngine>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Text in a script that no font on the system has, as on a server or a slim desktop with only the stand-in fonts:
// every character is drawn, or drawn as an empty box, and nothing that follows it is lost or blacked out.
namespace {

// Paints nothing and keeps every area that was filled, in device pixels: the outlines of glyphs and any box.
class FillRecorder : public QPaintEngine
{
public:
    FillRecorder() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & QPaintEngine::DirtyBrush) {
            m_brush = state.brush();
        }
        if (state.state() & QPaintEngine::DirtyTransform) {
            m_transform = state.transform();
        }
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath& path) override
    {
        if (m_brush.style() != Qt::NoBrush) {
            fills.append(m_transform.map(path));
        }
    }
    void drawRects(const QRectF* rects, int count) override
    {
        for (int i = 0; i < count && m_brush.style() != Qt::NoBrush; ++i) {
            QPainterPath path;
            path.addRect(rects[i]);
            fills.append(m_transform.map(path));
        }
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        if (mode != PolylineMode && m_brush.style() != Qt::NoBrush) {
            QPainterPath path;
            path.addPolygon(QPolygonF(QList<QPointF>(points, points + count)));
            fills.append(m_transform.map(path));
        }
    }

    QList<QPainterPath> fills;

private:
    QBrush m_brush;
    QTransform m_transform;
};

// A page at 600 dpi that keeps what was filled on it.
class RecordingPaintDevice : public QPaintDevice
{
public:
    QPaintEngine* paintEngine() const override { return &m_engine; }
    const QList<QPainterPath>& fills() const { return m_engine.fills; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return 4961;
        case PdmHeight:
            return 7016;
        case PdmWidthMM:
            return 210;
        case PdmHeightMM:
            return 297;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 600;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return 1 << 24;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    mutable FillRecorder m_engine;
};

// A filled rectangle of at least minSide in both directions: what blacks out a word. Glyphs of digits and
// punctuation have no such part.
bool hasFilledBox(const QList<QPainterPath>& fills, qreal minSide)
{
    for (const QPainterPath& path : fills) {
        for (const QPolygonF& polygon : path.toSubpathPolygons()) {
            const QRectF bounds = polygon.boundingRect();
            if (bounds.width() < minSide || bounds.height() < minSide) {
                continue;
            }
            const bool rectangle = std::all_of(polygon.begin(), polygon.end(), [&bounds](const QPointF& p) {
                return (qFuzzyCompare(p.x(), bounds.left()) || qFuzzyCompare(p.x(), bounds.right())) &&
                       (qFuzzyCompare(p.y(), bounds.top()) || qFuzzyCompare(p.y(), bounds.bottom()));
            });
            if (rectangle) {
                return true;
            }
        }
    }
    return false;
}

QString withoutBlanks(QString text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s"));
    return text.remove(blanks);
}

// A font configuration that knows only the stand-in fonts the program brings: Liberation Sans for Arial and DejaVu
// Sans. None of them has the scripts below but for a few emoji.
QString standInFontsOnly(const QTemporaryDir& dir)
{
    const QStringList wanted = {QStringLiteral("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"),
                                QStringLiteral("/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"),
                                QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"),
                                QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")};
    QDir fonts(dir.filePath(QStringLiteral("fonts")));
    fonts.mkpath(QStringLiteral("."));
    for (const QString& file : wanted) {
        if (!QFile::copy(file, fonts.filePath(QFileInfo(file).fileName()))) {
            return QString();
        }
    }
    const QString config = dir.filePath(QStringLiteral("fonts.conf"));
    QFile out(config);
    if (!out.open(QIODevice::WriteOnly)) {
        return QString();
    }
    out.write(QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
                             "<dir>%1</dir>\n<cachedir>%2</cachedir>\n</fontconfig>\n")
                  .arg(fonts.path(), dir.filePath(QStringLiteral("cache")))
                  .toUtf8());
    return config;
}

} // namespace

class TestPrintScripts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void scriptsWithoutFont_data();
    void scriptsWithoutFont();
};

namespace {
bool standInFontsOnlyConfigured = false;
}

void TestPrintScripts::initTestCase()
{
    if (!standInFontsOnlyConfigured) {
        QSKIP("the stand-in fonts are not where Debian puts them");
    }
    QVERIFY2(!QFontDatabase::families().contains(QStringLiteral("Noto Sans Devanagari")),
             "the test runs with the stand-in fonts only");
}

void TestPrintScripts::scriptsWithoutFont_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("latin"); // what must be on the page, blanks aside

    const QList<std::pair<const char*, QString>> scripts = {
        {"Devanagari", QStringLiteral("नमस्ते")},
        {"Bengali", QStringLiteral("নমস্কার")},
        {"Tamil", QStringLiteral("வணக்கம்")},
        {"Gujarati", QStringLiteral("નમસ્તે")},
        {"Sinhala", QStringLiteral("ආයුබෝවන්")},
        {"Khmer", QStringLiteral("សួស្តី")},
        {"Syriac", QStringLiteral("ܫܠܡܐ")},
        {"Thai", QStringLiteral("สวัสดี")},
        {"Hangul", QStringLiteral("안녕하세요")},
        {"emoji", QStringLiteral("\U0001F600\U0001F44D\U0001F3FD\u2764\uFE0F")},
    };
    for (const auto& [name, script] : scripts) {
        QTest::addRow("%s with blanks", name) << QStringLiteral("Name: [%1] 2024, 3.5 € (Beleg 17)").arg(script)
                                              << QStringLiteral("Name:[]2024,3.5€(Beleg17)");
        QTest::addRow("%s without blanks", name) << QStringLiteral("Datum:%1 05.03.2024-17:30/3,5%").arg(script)
                                                 << QStringLiteral("Datum:05.03.2024-17:30/3,5%");
        QTest::addRow("%s alone on its line", name) << script + QStringLiteral("12.03.2024") << "12.03.2024";
    }
    // Marks that combine with Latin letters stay with their letters.
    const QString marks = QStringLiteral("e\u0301\u0327o\u0308\u20DD");
    QTest::newRow("combining marks with blanks") << QStringLiteral("Name: [%1] 2024, 3.5 € (Beleg 17)").arg(marks)
                                                 << QStringLiteral("Name:[eo]2024,3.5€(Beleg17)");
    QTest::newRow("combining marks without blanks") << QStringLiteral("Datum:%1 05.03.2024-17:30/3,5%").arg(marks)
                                                    << QStringLiteral("Datum:eo05.03.2024-17:30/3,5%");
}

void TestPrintScripts::scriptsWithoutFont()
{
    QFETCH(QString, text);
    QFETCH(QString, latin);

    // Every digit and mark of punctuation is on the page of the PDF file.
    Inquiry form;
    FieldRules(form).ResetFields();
    FieldRules(form).setText(Field::memProblembeschreibung, text);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("schrift.pdf"));
    exportPdf(form, file, SheetRange{2, 2}, [] { return QDateTime(QDate(2024, 3, 5), QTime(9, 0)); });
    PdfText pdf;
    QVERIFY(pdf.load(file));
    // What the fonts do have of the script may stand between; the rest must be there in order.
    QString page;
    for (const QChar c : withoutBlanks(pdf.text(0))) {
        if (c.unicode() < 0x80 || c == u'€') {
            page += c;
        }
    }
    QVERIFY2(page.contains(latin), qPrintable(page));

    // No box is filled black: the canvas draws an outline for a character no font has.
    RecordingPaintDevice device;
    QtCanvas canvas(device);
    QPainter painter(&device);
    canvas.attach(&painter);
    canvas.setFont(FontDef{QStringLiteral("Arial"), 10, false});
    canvas.textOut(100, 100, text);
    canvas.textRect(QRect(100, 300, 4000, 200), 100, 300, text);
    canvas.attach(nullptr);
    painter.end();
    QVERIFY(!device.fills().isEmpty());
    // A tenth of an inch: wider and taller than any part of a glyph of 10 point text.
    QVERIFY(!hasFilledBox(device.fills(), 40));

    // What the canvas measures is where the text after the script stands: a line never runs into the next word.
    QVERIFY(canvas.textWidth(text) >= canvas.textWidth(latin));
}

int main(int argc, char* argv[])
{
    QTemporaryDir fonts;
    const QString config = standInFontsOnly(fonts);
    if (!config.isEmpty()) {
        qputenv("FONTCONFIG_FILE", QFile::encodeName(config));
        standInFontsOnlyConfigured = true;
    }
    QGuiApplication app(argc, argv);
    TestPrintScripts test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_printscripts.moc"
