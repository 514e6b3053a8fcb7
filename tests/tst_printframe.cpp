#include "GuiTestMain.h"
#include "PrintTestSupport.h"
#include "inquiry/FieldRules.h"
#include "inquiry/Inquiry.h"
#include "print/FieldBoxes.h"
#include "print/PrintContext.h"

#include <QLocale>
#include <QTest>

#include <memory>

namespace {

const FontDef Arial12Bold{QStringLiteral("Arial"), 12, true};
const FontDef Arial10{QStringLiteral("Arial"), 10, false};
const FontDef Arial8Bold{QStringLiteral("Arial"), 8, true};

// The A4 printer of the page frame's example: 600 dpi, 7016 by 4961 pixels, printable area 100 pixels in.
const PageMetrics A4At600{600, 600, 4961, 7016, 100, 100};

const QDateTime PrintDate(QDate(2024, 3, 5), QTime(14, 30));

// A print job's context over a recording device: 20 pixels per character, 40 per line.
struct Job : RecordedJob
{
    explicit Job(const PageMetrics& metrics = a4At254()) : RecordedJob(metrics, 20, 40, [] { return PrintDate; }) {}

    QList<DeviceCall> texts() const
    {
        QList<DeviceCall> result;
        for (const DeviceCall& call : device.drawings()) {
            if (call.kind == DeviceCall::TextOut || call.kind == DeviceCall::TextRect) {
                result.append(call);
            }
        }
        return result;
    }
    QList<DeviceCall> frames() const
    {
        QList<DeviceCall> result;
        for (const DeviceCall& call : device.drawings()) {
            if (call.kind == DeviceCall::Polyline) {
                result.append(call);
            }
        }
        return result;
    }
    const DeviceCall* text(const QString& t) const
    {
        for (const DeviceCall& call : device.calls()) {
            if (call.text == t) {
                return &call;
            }
        }
        return nullptr;
    }
};

} // namespace

class TestPrintFrame : public QObject
{
    Q_OBJECT

private slots:
    void pageMetricsOfA4();
    void footerOfA4();
    void footerWithEmptyNames();
    void advance_data();
    void advance();
    void pageBreakDrawsContinuation();
    void countingPassDrawsNothing();
    void endSheet();

    void boxThatFits();
    void placeholders_data();
    void placeholders();
    void boxContinuedOverPages();
    void markedBoxContinued();
    void checkBoxAndRadioButton();
};

void TestPrintFrame::pageMetricsOfA4()
{
    Job job(A4At600);
    QCOMPARE(job.context.ToDeviceY(100), 236);
    QCOMPARE(job.context.BottomLimit, 2786);
    QCOMPARE(job.context.PixelsPerInchX, 600);
    QCOMPARE(job.context.PhysicalWidth, 4961);
    QCOMPARE(job.context.PhysicalOffsetX, 100);
}

void TestPrintFrame::footerOfA4()
{
    Job job(A4At600);
    FieldRules(job.form).setText(Field::edStammVorname, QStringLiteral("Eva"));
    FieldRules(job.form).setText(Field::edStammNachname, QStringLiteral("Muster"));
    FieldRules(job.form).setText(Field::edStammInstitution, QStringLiteral("Klinikum Nord"));
    job.context.Printing = true;
    job.context.PageNo = 2;
    job.context.PageCount = 3;
    job.context.PrintPageFooter();

    const QList<DeviceCall> texts = job.texts();
    QCOMPARE(texts.size(), 3);
    for (const DeviceCall& call : texts) {
        QCOMPARE(call.font, Arial8Bold);
    }
    QCOMPARE(job.device.canvas().font(), Arial8Bold);

    QCOMPARE(texts[0].text, QStringLiteral("Anfrage von Eva Muster; Klinikum Nord"));
    QCOMPARE(texts[0].at, QPoint(toDevice(330, 600), toDevice(2786, 600)));

    // Printable width 2016: "Seite 2 von 3" is 260 pixels, 110 tenths of a millimetre, and ends 100 inside.
    QCOMPARE(texts[1].text, QStringLiteral("Seite 2 von 3"));
    QCOMPARE(texts[1].at, QPoint(toDevice(2016 - 110 - 100, 600), toDevice(2786, 600)));

    const QString date = QLocale::system().toString(PrintDate.date(), QLocale::ShortFormat);
    QCOMPARE(texts[2].text, QStringLiteral("gedruckt am: ") + date);
    const int dateWidth = fromDevice(int(texts[2].text.size()) * 20, 600);
    QCOMPARE(texts[2].at, QPoint(toDevice(2016 - dateWidth - 100, 600), toDevice(2826, 600)));
}

void TestPrintFrame::footerWithEmptyNames()
{
    Job job;
    job.context.Printing = true;
    job.context.PrintPageFooter();
    QCOMPARE(job.texts().first().text, QStringLiteral("Anfrage von  ; "));
}

void TestPrintFrame::advance_data()
{
    // Bottom limit 2870; the content stays 3 mm above it, down to 2840.
    QTest::addColumn<int>("curY");
    QTest::addColumn<int>("boxHeight");
    QTest::addColumn<int>("minStep");
    QTest::addColumn<int>("gap");
    QTest::addColumn<int>("newY");
    QTest::addColumn<int>("pageBreaks");

    QTest::newRow("box taller than step") << 1000 << 70 << 90 << 80 << 1170 << 0;
    QTest::newRow("step taller than box") << 1000 << 0 << 40 << 0 << 1040 << 0;
    QTest::newRow("ends exactly at the limit") << 2710 << 0 << 65 << 0 << 2775 << 0;
    QTest::newRow("one unit more breaks") << 2711 << 0 << 65 << 0 << 300 << 1;
    QTest::newRow("element fitted, step does not") << 2800 << 30 << 45 << 0 << 300 << 1;
    // The closing step of sheet 1 moves down by 40 and breaks only when the cursor then stands 40 below the limit.
    QTest::newRow("closing step of sheet 1") << 2840 << -40 << -40 << 80 << 2880 << 0;
    QTest::newRow("closing step past the limit") << 2841 << -40 << -40 << 80 << 300 << 1;
}

void TestPrintFrame::advance()
{
    QFETCH(int, curY);
    QFETCH(int, boxHeight);
    QFETCH(int, minStep);
    QFETCH(int, gap);
    QFETCH(int, newY);
    QFETCH(int, pageBreaks);

    Job job;
    QCOMPARE(job.context.BottomLimit, 2870);
    job.context.CurY = curY;
    job.context.Advance(boxHeight, minStep, gap);
    QCOMPARE(job.context.CurY, newY);
    // The break waits for the next element; nothing has been counted yet.
    QCOMPARE(job.context.PageNo, 0);
    job.context.PrintText(300, job.context.CurY, QStringLiteral("x"));
    QCOMPARE(job.context.PageNo, pageBreaks);
}

void TestPrintFrame::pageBreakDrawsContinuation()
{
    Job job;
    job.context.Printing = true;
    job.context.PageNo = 1;
    job.context.PageCount = 2;
    job.context.ContinuationTitle = QStringLiteral("2. Problembeschreibung Fortsetzung");
    job.context.SetPrintFont(QStringLiteral("Arial"), 10, false);
    job.context.CurY = 2860;
    job.context.Advance(0, 45, 0);

    // Nothing happens until the next element is placed: a step at the end of a sheet leaves no page behind.
    QCOMPARE(job.context.CurY, 300);
    QCOMPARE(job.device.pages(), 1);
    QCOMPARE(job.context.PageNo, 1);
    job.context.PrintText(300, 300, QStringLiteral("Weiter"));

    QCOMPARE(job.context.PageNo, 2);
    QCOMPARE(job.device.pages(), 2);
    const QList<DeviceCall> texts = job.texts();
    QCOMPARE(texts.size(), 5);
    QCOMPARE(texts[1].text, QStringLiteral("Seite 2 von 2"));
    QCOMPARE(texts[3].text, QStringLiteral("2. Problembeschreibung Fortsetzung"));
    QCOMPARE(texts[3].at, QPoint(330, 230));
    QCOMPARE(texts[3].font, Arial12Bold);
    for (const DeviceCall& call : texts) {
        QCOMPARE(call.page, 2);
    }
    // The element that followed is printed in its own font, not in the title's.
    QCOMPARE(texts[4].text, QStringLiteral("Weiter"));
    QCOMPARE(texts[4].font, Arial10);
    QCOMPARE(job.device.canvas().font(), Arial10);
}

void TestPrintFrame::countingPassDrawsNothing()
{
    Job job;
    job.context.ContinuationTitle = QStringLiteral("x");
    job.context.SetPrintFont(QStringLiteral("Arial"), 10, false);
    job.context.PrintText(300, 230, QStringLiteral("Titel"));
    job.context.PrintPageFooter();
    job.context.CurY = 2860;
    job.context.Advance(0, 45, 0);
    PrintEditField(job.context, QStringLiteral("Text"), 330, 1570, true, 0, true);
    DrawCheckBox(job.context, 310, 400, 25, true);
    DrawRadioButton(job.context, 310, 400, 25, true);
    DrawFieldFrame(job.context, 300, 300, 100, 100, true);

    QCOMPARE(job.context.PageNo, 1);
    QCOMPARE(job.context.CurY, 300);
    QCOMPARE(job.device.canvas().font(), Arial10);
    QCOMPARE(job.device.calls().size(), 1); // only the beginning of the document
    QCOMPARE(job.device.pages(), 1);
}

void TestPrintFrame::endSheet()
{
    Job job;
    job.context.Printing = true;
    job.context.PageCount = 2;
    job.context.PageNo = 2;
    job.context.EndSheet();
    QCOMPARE(job.device.pages(), 2);
    job.context.PageNo = 3;
    job.context.EndSheet();
    QCOMPARE(job.device.pages(), 2);
}

void TestPrintFrame::boxThatFits()
{
    Job job;
    job.context.Printing = true;
    job.context.SetPrintFont(QStringLiteral("Arial"), 10, false);
    job.context.CurY = 410;
    // One line: 40 + 5 pixels plus the insets 20 and 5.
    const int height = PrintEditField(job.context, QStringLiteral("Klinikum"), 330, 1570, true, 0, true);
    QCOMPARE(height, 70);
    QCOMPARE(job.context.CurY, 410);

    const DeviceCall* line = job.text(QStringLiteral("Klinikum"));
    QVERIFY(line);
    QCOMPARE(line->kind, DeviceCall::TextRect);
    QCOMPARE(line->at, QPoint(340, 430));
    QCOMPARE(job.frames().first().points.first(), QPoint(330, 410));
    QCOMPARE(job.frames().first().points.at(2), QPoint(1900, 480));
    // The mark stands 3 mm left of the box, 1.5 mm above its middle.
    const DeviceCall* mark = job.text(QStringLiteral("*"));
    QVERIFY(mark);
    QCOMPARE(mark->at, QPoint(300, 410 + 35 - 15));
}

void TestPrintFrame::placeholders_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("mandatory");
    QTest::addColumn<QString>("shown");

    QTest::newRow("empty mandatory") << "" << true << "< hier fehlt noch Ihre Pflichteingabe >";
    QTest::newRow("empty optional") << "" << false << "< keine Eingabe >";
    QTest::newRow("blanks and empty lines") << " \r\n\r\n \t" << true << "< hier fehlt noch Ihre Pflichteingabe >";
    QTest::newRow("text") << " Text " << true << "Text";
}

void TestPrintFrame::placeholders()
{
    QFETCH(QString, text);
    QFETCH(bool, mandatory);
    QFETCH(QString, shown);

    Job job;
    job.context.Printing = true;
    job.context.CurY = 450;
    PrintMemoField(job.context, text, 300, 1570, mandatory, 0, false);
    QCOMPARE(job.device.texts(), QStringList{shown});
}

void TestPrintFrame::boxContinuedOverPages()
{
    // 120 numbered lines of a memo: the box is printed line by line in Arial 10, 45 per line, over three pages.
    Job job;
    job.context.Printing = true;
    job.context.PageNo = 1;
    job.context.PageCount = 3;
    job.context.ContinuationTitle = QStringLiteral("3. Lösungsansatz Fortsetzung");
    job.context.SetPrintFont(QStringLiteral("Arial"), 8, false);
    job.context.CurY = 450;
    QStringList memo;
    for (int i = 1; i <= 120; ++i) {
        memo.append(QStringLiteral("Zeile %1").arg(i));
    }
    QCOMPARE(PrintFieldBox(job.context, memo.join(QStringLiteral("\r\n")), 300, 1570, 0, false), 0);

    QCOMPARE(job.device.pages(), 3);
    QCOMPARE(job.context.PageNo, 3);
    QList<int> firstLineY;
    QList<int> lastLineY;
    int expected = 1;
    for (const DeviceCall& call : job.texts()) {
        if (!call.text.startsWith(u"Zeile")) {
            continue;
        }
        QCOMPARE(call.text, QStringLiteral("Zeile %1").arg(expected++));
        QCOMPARE(call.font, Arial10);
        QCOMPARE(call.at.x(), 310);
        if (firstLineY.size() < call.page) {
            firstLineY.append(call.at.y());
        }
        if (lastLineY.size() < call.page) {
            lastLineY.append(0);
        }
        lastLineY[call.page - 1] = call.at.y();
    }
    QCOMPARE(expected, 121);
    // The first line stands below the step of 5; on the further pages under the continuation title.
    QCOMPARE(firstLineY, (QList<int>{455, 300, 300}));
    QVERIFY(job.text(QStringLiteral("3. Lösungsansatz Fortsetzung")));

    // One frame part per page, from 1 mm above its first line down to its last line's step.
    const QList<DeviceCall> frames = job.frames();
    QCOMPARE(frames.size(), 3);
    for (int page = 1; page <= 3; ++page) {
        const DeviceCall& frame = frames[page - 1];
        QCOMPARE(frame.page, page);
        QCOMPARE(frame.points.first(), QPoint(300, firstLineY[page - 1] - 10));
        QCOMPARE(frame.points.at(2), QPoint(1870, lastLineY[page - 1] + 45));
        QVERIFY(frame.points.at(2).y() <= job.context.BottomLimit);
    }
    QCOMPARE(job.context.CurY, lastLineY.last() + 45);
}

void TestPrintFrame::markedBoxContinued()
{
    Job job;
    job.context.Printing = true;
    job.context.CurY = 2700;
    QStringList lines;
    for (int i = 1; i <= 10; ++i) {
        lines.append(QStringLiteral("Zeile %1").arg(i));
    }
    QCOMPARE(PrintFieldBox(job.context, lines.join(QStringLiteral("\r\n")), 330, 1570, 0, true), 0);

    const QList<DeviceCall> frames = job.frames();
    QCOMPARE(frames.size(), 2);
    QList<DeviceCall> marks;
    for (const DeviceCall& call : job.texts()) {
        if (call.text == u"*") {
            marks.append(call);
        }
    }
    QCOMPARE(marks.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const int top = frames[i].points.first().y();
        const int bottom = frames[i].points.at(2).y();
        QCOMPARE(marks[i].page, frames[i].page);
        QCOMPARE(marks[i].at, QPoint(300, top + (bottom - top) / 2));
    }
}

void TestPrintFrame::checkBoxAndRadioButton()
{
    Job job;
    job.context.Printing = true;
    DrawCheckBox(job.context, 310, 500, 25, false);
    DrawRadioButton(job.context, 310, 600, 25, true);

    const QList<DeviceCall> drawings = job.device.drawings();
    QCOMPARE(drawings.size(), 4);
    QCOMPARE(drawings[0].kind, DeviceCall::Rectangle);
    QCOMPARE(drawings[0].rect, QRect(310, 500, 25, 25));
    QCOMPARE(drawings[1].kind, DeviceCall::Ellipse);
    QCOMPARE(drawings[1].rect, QRect(310, 600, 25, 25));
    // The cross is inset 0.4 mm from the square.
    QCOMPARE(drawings[2].points, (QList<QPoint>{{314, 604}, {331, 621}}));
    QCOMPARE(drawings[3].points, (QList<QPoint>{{331, 604}, {314, 621}}));
}

LUMORA_GUI_TEST_MAIN(TestPrintFrame)
#include "tst_printframe.moc"
