/*
 * Checks the text layout for printing: conversion between tenths of a millimetre and device
 * pixels, cutting text into words, filling lines, and measuring and drawing framed text blocks.
 * Most tests are table driven: a function ending in _data adds the rows, and the slot of the same
 * name fetches one row at a time and compares the result with it. Drawing goes to a recording
 * device, whose logged calls are then compared with expected texts, positions and rectangles. The
 * later tests rest on the earlier ones, since wrapping a block relies on the same word and line
 * rules. Several tests also hold two routes against each other: measuring against drawing, and
 * splitting into lines against drawing whole.
 */
#include "GuiTestMain.h"
#include "PrintTestSupport.h"
#include "core/LumoraError.h"
#include "print/uDrawHelper.h"

#include <QTest>

#include <limits>

// At 254 pixels per inch a device pixel is a tenth of a millimetre, so lengths read the same on both sides. The
// recording canvas makes every character 10 pixels wide and every line 40 high.
namespace {

// The tables below hold literal widths and heights worked out from these two values: a width of 50
// holds five characters and 49 only four. Changing either constant means recomputing the rows.
constexpr int CharWidth = 10;
constexpr int LineHeight = 40;

} // namespace

class TestPrintLayout : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs these slots by name, so a test and its _data function must be renamed
    // together, or the test runs without its rows.
    void conversions_data();
    void conversions();
    void conversionOverflow_data();
    void conversionOverflow();

    void iterator_data();
    void iterator();
    void iteratorEndsWithError();

    void cutWord_data();
    void cutWord();
    void fillLine_data();
    void fillLine();

    void block_data();
    void block();
    void measureEqualsDraw();
    void frameGeometry();

    void splitIntoLines_data();
    void splitIntoLines();
    void splitAgain();
    void longWordBreaks_data();
    void longWordBreaks();
};

// Each row gives one value converted in both directions independently; the last column is not the
// way back from the third. For 10 at 600, 10 * 600 / 254 is 23.6 and rounds to 24, while 10 * 254
// / 600 is 4.2 and rounds to 4.
void TestPrintLayout::conversions_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("ppi");
    QTest::addColumn<int>("toDevice");
    QTest::addColumn<int>("fromDevice");

    QTest::newRow("10 at 600") << 10 << 600 << 24 << 4;
    QTest::newRow("24 pixels at 600") << 24 << 600 << 57 << 10;
    QTest::newRow("line gap at 600") << 5 << 600 << 12 << 2;
    QTest::newRow("bottom margin at 600") << 100 << 600 << 236 << 42;
    QTest::newRow("A4 usable height") << 6580 << 600 << 15543 << 2786;
    QTest::newRow("identity at 254") << 1234 << 254 << 1234 << 1234;
    QTest::newRow("zero") << 0 << 600 << 0 << 0;
    // trunc cuts toward zero after adding a half: -94.49 + 0.5 gives -93.
    QTest::newRow("negative") << -40 << 600 << -93 << -16;
}

void TestPrintLayout::conversions()
{
    QFETCH(int, value);
    QFETCH(int, ppi);
    QFETCH(int, toDevice);
    QFETCH(int, fromDevice);
    // The fetched local variables hide the functions of the same name, so the global scope
    // operator is needed to reach the functions.
    QCOMPARE(::toDevice(value, ppi), toDevice);
    QCOMPARE(::fromDevice(value, ppi), fromDevice);
}

// These inputs must raise an error instead of returning a number. In the first three rows the
// quotient would fit an int and only the intermediate product does not: 10,000,000 * 254 is
// 2,540,000,000, above the int maximum of 2,147,483,647, though dividing by 600 would give about
// 4.2 million.
void TestPrintLayout::conversionOverflow_data()
{
    QTest::addColumn<bool>("toDevice");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("ppi");

    // The maximum divided by 500 is 4,294,967; times 600 that is 2,576,980,200, which no longer
    // fits an int.
    QTest::newRow("product to device") << true << std::numeric_limits<int>::max() / 500 << 600;
    QTest::newRow("negative product") << true << std::numeric_limits<int>::min() / 500 << 600;
    QTest::newRow("product from device") << false << 10'000'000 << 600;
    // Converting from device pixels divides by the resolution, so zero must end in the library's
    // own error type and not in a division by zero.
    QTest::newRow("resolution 0") << false << 10 << 0;
}

void TestPrintLayout::conversionOverflow()
{
    QFETCH(bool, toDevice);
    QFETCH(int, value);
    QFETCH(int, ppi);
    if (toDevice) {
        QVERIFY_THROWS_EXCEPTION(LumoraError, ::toDevice(value, ppi));
    } else {
        QVERIFY_THROWS_EXCEPTION(LumoraError, ::fromDevice(value, ppi));
    }
}

// A CR LF pair is not a piece of its own: it shows up as a single LF at the front of the word that
// follows directly. When a blank, another break or the end of the text follows, the LF stands
// alone as a piece.
void TestPrintLayout::iterator_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("pieces");

    QTest::newRow("two words") << "ab cd" << QStringList{"ab", "cd"};
    QTest::newRow("run of blanks") << "ab  cd" << QStringList{"ab", "cd"};
    QTest::newRow("one-letter words") << "a b" << QStringList{"a", "b"};
    QTest::newRow("two lines") << "ab\r\ncd\r\n" << QStringList{"ab", "\ncd", "\n"};
    QTest::newRow("empty line between") << "ab\r\n\r\ncd\r\n" << QStringList{"ab", "\n", "\ncd", "\n"};
    // The blanks after the break part it from the word, so the LF comes out alone and "cd" carries
    // none. Compare "two lines", where the same word arrives as LF plus "cd".
    QTest::newRow("line begins with blanks") << "ab\r\n  cd\r\n" << QStringList{"ab", "\n", "cd", "\n"};
    QTest::newRow("first line empty") << "\r\nab\r\n" << QStringList{"\nab", "\n"};
    QTest::newRow("empty") << "" << QStringList{};
    // HasNext has to look past blanks and lone CRs: characters remain here, but no piece does, so
    // it must be false from the start.
    QTest::newRow("blanks and CRs") << "  \r \r\r " << QStringList{};
    QTest::newRow("one line break") << "\r\n" << QStringList{"\n"};
    QTest::newRow("tab is a word character") << "a\tb" << QStringList{"a\tb"};
    // Only LF after CR counts as a break. A bare LF is an ordinary word character, as the tab is.
    QTest::newRow("lone LF stays inside") << "ab\ncd ef" << QStringList{"ab\ncd", "ef"};
}

void TestPrintLayout::iterator()
{
    QFETCH(QString, text);
    QFETCH(QStringList, pieces);

    // The loop asks HasNext before every Next, because Next raises an error when nothing is left.
    // A piece too many or too few shows up as a difference between the lists.
    StringIterator words(text);
    QStringList got;
    while (words.HasNext()) {
        got.append(words.Next());
    }
    QCOMPARE(got, pieces);
}

void TestPrintLayout::iteratorEndsWithError()
{
    StringIterator words(QStringLiteral("ab"));
    QCOMPARE(words.Next(), QStringLiteral("ab"));
    QVERIFY(!words.HasNext());
    try {
        words.Next();
        QFAIL("Next past the end must raise");
    } catch (const LumoraError& error) {
        QCOMPARE(error.message(), QStringLiteral("no word remaining"));
    }
    // The failed call must leave the iterator at its end, so asking again still gives false.
    QVERIFY(!words.HasNext());
    // A null string behaves like a used-up text: the very first Next raises.
    QVERIFY_THROWS_EXCEPTION(LumoraError, StringIterator(QString()).Next());
}

// One call takes one word off the front together with the blanks after it, and with at most one
// line break. The rest column is what the next call would see.
void TestPrintLayout::cutWord_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("lineBreak");
    QTest::addColumn<QString>("rest");

    QTest::newRow("word and blank") << "ab cd"
                                    << "ab" << false << "cd";
    // Only the first break is consumed. The second stays in the rest, so the next call returns an
    // empty word with the break flag set, which is how an empty line is reported.
    QTest::newRow("stops after first LF") << "ab\r\n\r\ncd"
                                          << "ab" << true << "\r\ncd";
    QTest::newRow("empty line") << "\r\ncd"
                                << "" << true << "cd";
    // Leading blanks count as the end of an empty word. A caller therefore can't take an empty
    // word without a break as the end of the text; it must check whether the rest is empty.
    QTest::newRow("leading blanks") << "  cd"
                                    << "" << false << "cd";
    QTest::newRow("last word") << "ab"
                               << "ab" << false << "";
    // Blanks in front of the break go with it, while those after it belong to the next line and
    // stay in the rest.
    QTest::newRow("blanks before the break") << "ab  \r\n  cd"
                                             << "ab" << true << "  cd";
    QTest::newRow("tab belongs to the word") << "a\tb c"
                                             << "a\tb" << false << "c";
    QTest::newRow("empty text") << ""
                                << "" << false << "";
}

void TestPrintLayout::cutWord()
{
    QFETCH(QString, text);
    QFETCH(QString, word);
    QFETCH(bool, lineBreak);
    QFETCH(QString, rest);

    TextRest remaining(text);
    // Both outputs start with a wrong value, the flag as the opposite of the expected one, so a
    // call that leaves either of them unwritten fails.
    QString gotWord = QStringLiteral("stale");
    bool gotBreak = !lineBreak;
    CutWord(remaining, gotWord, gotBreak);
    QCOMPARE(gotWord, word);
    QCOMPARE(gotBreak, lineBreak);
    QCOMPARE(remaining.toString(), rest);
    // The emptiness test must agree with the string form of the rest, since it is what tells a
    // caller to stop.
    QCOMPARE(remaining.isEmpty(), rest.isEmpty());
}

// Widths are pure text widths in pixels, without insets. Words are joined by one blank, which
// counts: "aa bb" needs 5 * 10 = 50.
void TestPrintLayout::fillLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("lineBreak");
    QTest::addColumn<QString>("rest");

    QTest::newRow("exactly wide enough") << "aa bb" << 50 << "aa bb" << false << "";
    // A word that doesn't fit is put back in front of the rest with a blank behind it, hence the
    // trailing blank even at the end of the text.
    QTest::newRow("one pixel short") << "aa bb" << 49 << "aa" << false << "bb ";
    QTest::newRow("word goes back") << "aa bb cc" << 50 << "aa bb" << false << "cc ";
    // The word put back had already been cut together with its break, so the break is restored
    // behind it as CR LF. The flag still reads true, although the break is in the rest again.
    QTest::newRow("word goes back before a break") << "aa bb\r\ncc" << 40 << "aa" << true << "bb\r\ncc";
    // A word wider than the line is broken where it stops fitting; the rest begins the next line.
    QTest::newRow("wide word broken") << "abcdefgh ij" << 30 << "abc" << false << "defgh ij";
    QTest::newRow("wide word before a break") << "abcdefgh\r\nij" << 30 << "abc" << true << "defgh\r\nij";
    QTest::newRow("line break") << "ab\r\ncd" << 100 << "ab" << true << "cd";
    QTest::newRow("empty line") << "\r\ncd" << 100 << "" << true << "cd";
    // The leading blank yields an empty word, and the call ends with an empty line but still uses
    // up the blank. The rest gets shorter, so repeated calls make progress even at this width.
    QTest::newRow("narrower than a blank") << " ab" << 5 << "" << false << "ab";
    QTest::newRow("leading tab trimmed") << "\tab cd" << 100 << "ab cd" << false << "";
}

void TestPrintLayout::fillLine()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, line);
    QFETCH(bool, lineBreak);
    QFETCH(QString, rest);

    RecordingDevice device(a4At254(), CharWidth, LineHeight);
    TDrawHelper helper = a4At254DrawHelper();
    TextRest remaining(text);
    QString gotLine;
    bool gotBreak = false;
    helper.FillLine(device.canvas(), width, remaining, gotLine, gotBreak);
    QCOMPARE(gotLine, line);
    QCOMPARE(gotBreak, lineBreak);
    QCOMPARE(remaining.toString(), rest);
}

void TestPrintLayout::block_data()
{
    // Insets as the print command sets them: left and right 10, top 20, bottom 5; a line is 40 high plus a gap of 5.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("maxLines");
    QTest::addColumn<int>("blockHeight");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("empty") << "" << 200 << 10 << 0 << 25 << QStringList{};
    // Text made up only of blanks and breaks counts as empty: no line is drawn for it and it adds
    // no height.
    QTest::newRow("blanks and breaks only") << " \r\n \r\n\r\n" << 200 << 10 << 0 << 25 << QStringList{};
    QTest::newRow("taller rectangle") << "ab" << 200 << 300 << 0 << 300 << QStringList{"ab"};
    QTest::newRow("one line") << "ab\r\n" << 200 << 40 << 0 << 70 << QStringList{"ab"};
    QTest::newRow("two lines") << "ab\r\ncd" << 200 << 40 << 0 << 115 << QStringList{"ab", "cd"};
    // An empty line adds its 40 without the gap of 5: 20 + 45 + 40 + 45 + 5 = 155.
    QTest::newRow("paragraph break") << "ab\r\n\r\ncd" << 200 << 40 << 0 << 155 << QStringList{"ab", "", "cd"};
    QTest::newRow("exactly as wide") << "aa bb" << 70 << 40 << 0 << 70 << QStringList{"aa bb"};
    QTest::newRow("one pixel more") << "aa bb" << 69 << 40 << 0 << 115 << QStringList{"aa", "bb"};
    // A width of 60 less both side insets leaves 40, four characters. The tail "ij" is not joined
    // by "kl", as "ij kl" would need 50.
    QTest::newRow("wide word") << "abcdefghij kl" << 60 << 40 << 0 << 205 << QStringList{"abcd", "efgh", "ij", "kl"};
    // The last permitted line takes all the remaining text unwrapped, line breaks included, and is
    // clipped to the text area. A limit of 0 means no limit.
    QTest::newRow("one line permitted") << "aa bb cc\r\ndd" << 60 << 40 << 1 << 70 << QStringList{"aa bb cc\r\ndd"};
    QTest::newRow("two lines permitted") << "aa bb cc dd" << 60 << 40 << 2 << 115 << QStringList{"aa", "bb cc dd"};
    // |10 - 10 - 10| leaves a text area 10 wide: every word stands alone.
    QTest::newRow("narrower than the insets") << "a b" << 10 << 40 << 0 << 115 << QStringList{"a", "b"};
}

void TestPrintLayout::block()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, maxLines);
    QFETCH(int, blockHeight);
    QFETCH(QStringList, lines);

    RecordingDevice device(a4At254(), CharWidth, LineHeight);
    TDrawHelper helper = a4At254DrawHelper();
    const Rect rect{100, 200, 100 + width, 200 + height};
    QCOMPARE(helper.MeasureTextBlock(device.canvas(), rect, text, maxLines), blockHeight);
    // Measuring must not leave a single call on the device, so it can be used before deciding
    // where, or whether, to draw.
    QVERIFY(device.calls().isEmpty());
    QCOMPARE(helper.DrawTextBlock(device.canvas(), rect, text, maxLines), blockHeight);
    QCOMPARE(device.texts(), lines);

    // Each line is clipped to the text area and its own height, one line below the other.
    const int areaWidth = std::abs(width - 20);
    // Starts at the rectangle's top, 200, plus the top inset of 20. For "ab", an empty line and
    // "cd" the lines are expected at 220, 265 and 305: an empty line has a clip height of 0 but
    // still moves the next one down by 40.
    int y = 220;
    for (const DeviceCall& call : device.drawings()) {
        if (call.kind != DeviceCall::TextRect) {
            continue;
        }
        QCOMPARE(call.at, QPoint(110, y));
        QCOMPARE(call.rect, QRect(110, y, areaWidth, call.text.isEmpty() ? 0 : LineHeight));
        y += call.text.isEmpty() ? LineHeight : LineHeight + 5;
    }
    // The frame comes last, after the texts, and is drawn even when there are none. Points 0 and 2
    // are opposite corners, so their distance in y is the block height.
    const DeviceCall frame = device.drawings().last();
    QCOMPARE(frame.kind, DeviceCall::Polyline);
    QCOMPARE(frame.points.at(2).y() - frame.points.at(0).y(), blockHeight);
}

// Runs 8 texts through 4 widths and 4 line limits and requires measuring and drawing to return the
// same height. Page breaks or box sizes planned from a measurement would not match the print if
// the two differed.
void TestPrintLayout::measureEqualsDraw()
{
    const QStringList texts{
        QString(),
        QStringLiteral("ein Wort"),
        QStringLiteral("Zeile eins\r\nZeile zwei\r\n"),
        QStringLiteral("Absatz\r\n\r\n\r\n  eingerückt  und   mit Lücken\r\n"),
        QStringLiteral("einüberaussbreitesWortdasnichtpasst und kurze danach"),
        QStringLiteral("\r\n\r\nvorne leer\r\n \r\nhinten leer \r\n\r\n"),
        QStringLiteral("a\tb\tc d\ne f"),
        QStringLiteral("Ein längerer Text, der über viele Zeilen umbrochen wird, weil er viel länger ist als die Box "
                       "breit ist; er hat auch Satzzeichen, Zahlen 1 2 3 und ein paar sehr lange Wörter wie "
                       "Donaudampfschifffahrtsgesellschaftskapitän."),
    };
    for (const QString& text : texts) {
        for (int width : {5, 30, 200, 1570}) {
            for (int maxLines : {0, 1, 2, 3}) {
                // At 600 pixels per inch conversions round, unlike at 254, so both routes also
                // have to round in the same way. A new device for each combination keeps the
                // recorded texts to those of one draw.
                RecordingDevice device(PageMetrics{600, 600, 4961, 7016, 100, 100}, 23, 93);
                device.canvas().setFont(FontDef{QStringLiteral("Courier"), 9, true});
                TDrawHelper helper;
                helper.PixelsPerInchX = 600;
                helper.PixelsPerInchY = 600;
                const Rect rect{300, 450, 300 + width, 470};
                const int measured = helper.MeasureTextBlock(device.canvas(), rect, text, maxLines);
                const int drawn = helper.DrawTextBlock(device.canvas(), rect, text, maxLines);
                QCOMPARE(drawn, measured);
                // Measuring up to a limit answers the same question: does the box fit?
                QCOMPARE(helper.MeasureTextBlock(device.canvas(), rect, text, maxLines, measured), measured);
                // With a limit one below the true height, the result only has to exceed the limit.
                // It need not be the full height, so callers should compare it with the limit and
                // not use it as a size.
                QVERIFY(helper.MeasureTextBlock(device.canvas(), rect, text, maxLines, measured - 1) > measured - 1);
                // Neither measuring nor drawing may leave another font set on the canvas; the next
                // user of the canvas would inherit it.
                QCOMPARE(device.canvas().font(), (FontDef{QStringLiteral("Courier"), 9, true}));
                if (maxLines > 0) {
                    QVERIFY(device.texts().size() <= maxLines);
                }
            }
        }
    }
}

void TestPrintLayout::frameGeometry()
{
    // At 600 dpi the frame is the rectangle's left, top and width and the block height, each taken to device
    // pixels and back.
    RecordingDevice device(PageMetrics{600, 600, 4961, 7016, 100, 100}, 20, 93);
    TDrawHelper helper;
    helper.PixelsPerInchX = 600;
    helper.PixelsPerInchY = 600;
    helper.InsetLeft = 10;
    helper.InsetTop = 10;
    helper.InsetBottom = 5;
    const int height = helper.DrawTextBlock(device.canvas(), Rect{300, 450, 1870, 490}, QStringLiteral("ab"), 0);
    // One line: 93 + 12 pixels, 44 tenths of a millimetre, plus the insets.
    QCOMPARE(height, 59);
    const DeviceCall frame = device.drawings().last();
    const int left = toDevice(300, 600);
    // The edge is converted as one sum, not as left plus width. 1870 gives 4417 pixels, whereas
    // 300 and 1570 converted apart give 709 + 3709 = 4418.
    const int right = toDevice(300 + 1570, 600);
    const int top = toDevice(450, 600);
    const int bottom = toDevice(450 + 59, 600);
    QCOMPARE(frame.points, (QList<QPoint>{{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}}));
    const DeviceCall line = device.drawings().first();
    QCOMPARE(line.at, QPoint(toDevice(310, 600), toDevice(460, 600)));
    // 1550 is the width of 1570 less the left inset set above and a right inset of 10, which this
    // test leaves at the helper's default.
    QCOMPARE(line.rect.width(), toDevice(1550, 600));
}

void TestPrintLayout::splitIntoLines_data()
{
    // The box width includes the insets: 70 leaves 50 pixels for the text.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QStringList>("lines");

    // An empty line between texts is kept as an empty string, but the break at the very end adds
    // no further line.
    QTest::newRow("empty line kept") << "ab\r\n\r\ncd\r\n" << 500 << QStringList{"ab", "", "cd"};
    // A width of 0 yields no lines at all, even though there is text.
    QTest::newRow("width 0") << "ab\r\n" << 0 << QStringList{};
    QTest::newRow("empty text") << "" << 500 << QStringList{};
    QTest::newRow("wrapped") << "aa bb cc" << 70 << QStringList{"aa bb", "cc"};
    QTest::newRow("one pixel short") << "aa bb" << 69 << QStringList{"aa", "bb"};
    QTest::newRow("wide word broken") << "abcdefghij kl" << 50 << QStringList{"abc", "def", "ghi", "j", "kl"};
    QTest::newRow("wide word after a line break") << "ab\r\nabcdefg" << 50 << QStringList{"ab", "abc", "def", "g"};
    QTest::newRow("blanks collapse") << "aa    bb\r\n   cc" << 500 << QStringList{"aa bb", "cc"};
    QTest::newRow("first line empty") << "\r\nab\r\n" << 500 << QStringList{"", "ab"};
    QTest::newRow("no final break") << "ab\r\ncd" << 500 << QStringList{"ab", "cd"};
}

void TestPrintLayout::splitIntoLines()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QStringList, lines);

    RecordingDevice device(a4At254(), CharWidth, LineHeight);
    TDrawHelper helper = a4At254DrawHelper();
    QCOMPARE(helper.SplitIntoLines(device.canvas(), width, text), lines);
}

// Guards against a result carried over from an earlier call: each step changes one input that
// affects the wrapping and expects fresh lines.
void TestPrintLayout::splitAgain()
{
    // The same helper asked again, for the same text or after a change of width, text or canvas.
    RecordingDevice device(a4At254(), CharWidth, LineHeight);
    TDrawHelper helper = a4At254DrawHelper();
    Canvas& canvas = device.canvas();
    const QString text = QStringLiteral("aa bb cc");
    QCOMPARE(helper.SplitIntoLines(canvas, 500, text), QStringList{"aa bb cc"});
    QCOMPARE(helper.SplitIntoLines(canvas, 500, text), QStringList{"aa bb cc"});
    QCOMPARE(helper.SplitIntoLines(canvas, 70, text), (QStringList{"aa bb", "cc"}));
    QCOMPARE(helper.SplitIntoLines(canvas, 70, QStringLiteral("aa bb dd")), (QStringList{"aa bb", "dd"}));
    // One more unit of inset leaves 70 - 10 - 11 = 49 pixels, one too few for "aa bb", while box
    // width and text stay the same.
    helper.InsetRight = 11;
    QCOMPARE(helper.SplitIntoLines(canvas, 70, QStringLiteral("aa bb dd")), (QStringList{"aa", "bb", "dd"}));

    RecordingDevice wide(a4At254(), 2 * CharWidth, LineHeight);
    // Restores the inset and splits on the first canvas again, so that the next call differs from
    // this one in nothing but the canvas. There characters are 20 wide: "aa" needs 40 of the 50
    // pixels, "aa bb" would need 100.
    helper.InsetRight = 10;
    QCOMPARE(helper.SplitIntoLines(canvas, 70, QStringLiteral("aa bb dd")), (QStringList{"aa bb", "dd"}));
    QCOMPARE(helper.SplitIntoLines(wide.canvas(), 70, QStringLiteral("aa bb dd")), (QStringList{"aa", "bb", "dd"}));
}

// A word too wide for the line is preferably broken after a separator, which stays at the end of
// the line. The rows show this for hyphen, @, slash, underscore and full stop.
void TestPrintLayout::longWordBreaks_data()
{
    // chars: how many characters the text area holds.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("chars");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("after the last hyphen that fits")
        << "Fürstin-von-Waldburg-Zeil" << 15 << QStringList{"Fürstin-von-", "Waldburg-Zeil"};
    QTest::newRow("address") << "anna.mueller@klinikum-beispiel.de" << 15
                             << QStringList{"anna.mueller@", "klinikum-", "beispiel.de"};
    QTest::newRow("path") << "C:/Befunde/2026/Arztbrief_Meier.pdf" << 15
                          << QStringList{"C:/Befunde/", "2026/Arztbrief_", "Meier.pdf"};
    QTest::newRow("code") << "D68.35" << 5 << QStringList{"D68.", "35"};
    QTest::newRow("no separator: the last character that fits")
        << "Professorin" << 5 << QStringList{"Profe", "ssori", "n"};
    // Counting from 0, the hyphen is at 5 and the first character that doesn't fit at 20, so it
    // lies 15 back and is still used. In the next row it is at 4, 16 back, and the word is cut at
    // the full 20 characters instead.
    QTest::newRow("separator 15 back") << "abcde-ghijklmnopqrstuvwxyz" << 20
                                       << QStringList{"abcde-", "ghijklmnopqrstuvwxyz"};
    QTest::newRow("separator 16 back") << "abcd-fghijklmnopqrstuvwxyz" << 20
                                       << QStringList{"abcd-fghijklmnopqrst", "uvwxyz"};
    // Breaking after the leading hyphen would leave a line holding only the hyphen, so it is
    // passed over and the line is filled to its five characters.
    QTest::newRow("a separator alone is no line") << "-abcdefghij" << 5 << QStringList{"-abcd", "efghi", "j"};
    QTest::newRow("separator as last character that fits") << "abcd-efgh" << 5 << QStringList{"abcd-", "efgh"};
    // The no-break space is a word character: "120 mmHg" moves to the next line whole, although
    // "Druck 120" alone would fit into ten characters.
    QTest::newRow("no-break space joins number and unit")
        << QStringLiteral("Druck 120\u00a0mmHg") << 10 << QStringList{"Druck", QStringLiteral("120\u00a0mmHg")};
}

void TestPrintLayout::longWordBreaks()
{
    QFETCH(QString, text);
    QFETCH(int, chars);
    QFETCH(QStringList, lines);

    // A box split over pages and a box drawn whole break the word in the same places.
    RecordingDevice device(a4At254(), CharWidth, LineHeight);
    TDrawHelper helper = a4At254DrawHelper();
    // Both calls take the box width, so the insets are added to the text width here.
    const int width = chars * CharWidth + helper.InsetLeft + helper.InsetRight;
    QCOMPARE(helper.SplitIntoLines(device.canvas(), width, text), lines);
    helper.DrawTextBlock(device.canvas(), Rect{0, 0, width, 40}, text, 0);
    // Texts are compared after both calls, so this also requires that splitting recorded no text
    // of its own.
    QCOMPARE(device.texts(), lines);
}

// The class with Q_OBJECT is defined in this source file and not in a header, so the moc output
// has to be included here, after the class definition.
LUMORA_GUI_TEST_MAIN(TestPrintLayout)
#include "tst_printlayout.moc"
