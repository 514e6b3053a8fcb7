#include "help/RtfReader.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QtTest>

namespace {

// The document's paragraphs joined with line feeds; line breaks inside a paragraph stay U+2028.
QString paragraphs(const QTextDocument& document)
{
    QStringList texts;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        texts.append(block.text());
    }
    return texts.join(u'\n');
}

// What the case looks at, described as text, for the block and character that hold the marker "X".
QString aspectAt(const QTextDocument& document, const QString& aspect)
{
    const QTextCursor found = document.find(QStringLiteral("X"), 0, QTextDocument::FindCaseSensitively);
    if (aspect == u"rule") {
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            const QVariant rule = block.blockFormat().property(QTextFormat::BlockTrailingHorizontalRulerWidth);
            if (rule.isValid()) {
                return QStringLiteral("rule %1% after \"%2\"")
                    .arg(rule.value<QTextLength>().rawValue())
                    .arg(block.text());
            }
        }
        return QStringLiteral("no rule");
    }
    if (found.isNull()) {
        return QStringLiteral("no X");
    }
    const QTextCharFormat chars = found.charFormat();
    const QTextBlockFormat block = found.blockFormat();
    if (aspect == u"bold") {
        return chars.fontWeight() == QFont::Bold ? QStringLiteral("bold") : QStringLiteral("normal");
    }
    if (aspect == u"italic") {
        return chars.fontItalic() ? QStringLiteral("italic") : QStringLiteral("upright");
    }
    if (aspect == u"underline") {
        return chars.fontUnderline() ? QStringLiteral("underlined") : QStringLiteral("plain");
    }
    if (aspect == u"size") {
        return QString::number(chars.fontPointSize());
    }
    if (aspect == u"font") {
        return chars.fontFamilies().toStringList().join(u',');
    }
    if (aspect == u"color") {
        return chars.hasProperty(QTextFormat::ForegroundBrush) ? chars.foreground().color().name()
                                                               : QStringLiteral("auto");
    }
    if (aspect == u"alignment") {
        return QString::number(int(block.alignment()), 16);
    }
    if (aspect == u"indents") {
        return QStringLiteral("left %1 first %2 before %3 after %4")
            .arg(block.leftMargin())
            .arg(block.textIndent())
            .arg(block.topMargin())
            .arg(block.bottomMargin());
    }
    if (aspect == u"lineHeight") {
        return QStringLiteral("%1 type %2").arg(block.lineHeight()).arg(block.lineHeightType());
    }
    if (aspect == u"box") {
        QTextFrame* frame = found.currentFrame();
        if (frame == document.rootFrame()) {
            return QStringLiteral("no frame");
        }
        const QTextFrameFormat format = frame->frameFormat();
        QStringList texts;
        for (auto it = frame->begin(); !it.atEnd(); ++it) {
            texts.append(it.currentBlock().text());
        }
        return QStringLiteral("border %1 %2 background %3 margin %4 padding %5: %6")
            .arg(format.border(), 0, 'f', 2)
            .arg(format.borderBrush().color().name())
            .arg(format.hasProperty(QTextFormat::BackgroundBrush) ? format.background().color().name()
                                                                  : QStringLiteral("none"))
            .arg(format.leftMargin(), 0, 'f', 2)
            .arg(format.padding(), 0, 'f', 2)
            .arg(texts.join(u'|'));
    }
    return QStringLiteral("unknown aspect");
}

} // namespace

class TestRtfReader : public QObject
{
    Q_OBJECT

private slots:
    void formats_data();
    void formats();
    void malformed_data();
    void malformed();
    void tooTallToLayOut_data();
    void tooTallToLayOut();
    void notRtf();
    void leavesNoHistory();
};

void TestRtfReader::formats_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("aspect");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("text");

    QTest::newRow("bold") << QByteArray(R"({\rtf1 a{\b X}b})") << "bold"
                          << "bold"
                          << "aXb";
    QTest::newRow("bold ends with its group") << QByteArray(R"({\rtf1 {\b a}X})") << "bold"
                                              << "normal"
                                              << "aX";
    QTest::newRow("bold off") << QByteArray(R"({\rtf1 \b a\b0 X})") << "bold"
                              << "normal"
                              << "aX";
    QTest::newRow("italic") << QByteArray(R"({\rtf1 \i X\i0 b})") << "italic"
                            << "italic"
                            << "Xb";
    QTest::newRow("underline") << QByteArray(R"({\rtf1 \ul X\ulnone b})") << "underline"
                               << "underlined"
                               << "Xb";
    QTest::newRow("underline off") << QByteArray(R"({\rtf1 \ul a\ulnone X})") << "underline"
                                   << "plain"
                                   << "aX";
    QTest::newRow("plain") << QByteArray(R"({\rtf1 \b\i a\plain X})") << "bold"
                           << "normal"
                           << "aX";
    QTest::newRow("font size") << QByteArray(R"({\rtf1 \fs22 X})") << "size"
                               << "11"
                               << "X";
    QTest::newRow("default size") << QByteArray(R"({\rtf1 X})") << "size"
                                  << "12"
                                  << "X";
    QTest::newRow("default font") << QByteArray(R"({\rtf1\deff1{\fonttbl{\f0\froman Times New Roman;}{\f1\fswiss)"
                                                R"({\*\panose 020b0604020202020204}Arial;}}X})")
                                  << "font"
                                  << "Arial"
                                  << "X";
    QTest::newRow("font") << QByteArray(R"({\rtf1\deff0{\fonttbl{\f0 Arial;}{\f1 Times New Roman;}}\f1 X})") << "font"
                          << "Times New Roman"
                          << "X";
    QTest::newRow("colour") << QByteArray(R"({\rtf1{\colortbl;\red255\green0\blue0;}\cf1 X})") << "color"
                            << "#ff0000"
                            << "X";
    QTest::newRow("auto colour") << QByteArray(R"({\rtf1{\colortbl;\red255\green0\blue0;}\cf0 X})") << "color"
                                 << "auto"
                                 << "X";

    QTest::newRow("centred") << QByteArray(R"({\rtf1 \pard\qc X\par})") << "alignment"
                             << "4"
                             << "X";
    QTest::newRow("justified") << QByteArray(R"({\rtf1 \pard\qj X\par})") << "alignment"
                               << "8"
                               << "X";
    QTest::newRow("pard resets") << QByteArray(R"({\rtf1 \pard\qc a\par\pard X\par})") << "alignment"
                                 << "1"
                                 << "a\nX";
    QTest::newRow("format at the paragraph's end") << QByteArray(R"({\rtf1 \pard X\qr\par})") << "alignment"
                                                   << "2"
                                                   << "X";
    QTest::newRow("indents and spacing") << QByteArray(R"({\rtf1 \pard\li720\fi-360\sb120\sa240 X\par})") << "indents"
                                         << "left 48 first -24 before 8 after 16"
                                         << "X";
    QTest::newRow("line spacing 1.2") << QByteArray(R"({\rtf1 \pard\sl288\slmult1 X\par})") << "lineHeight"
                                      << "120 type 1"
                                      << "X";
    QTest::newRow("line spacing exact") << QByteArray(R"({\rtf1 \pard\sl-360\slmult0 X\par})") << "lineHeight"
                                        << "24 type 2"
                                        << "X";

    QTest::newRow("\\'fc") << QByteArray(R"({\rtf1 Gr\'fc\'DFe X})") << "bold"
                           << "normal"
                           << "Grüße X";
    QTest::newRow("\\'hh in code page 1252") << QByteArray(R"({\rtf1 \'84X\'93 \'80})") << "bold"
                                             << "normal"
                                             << "„X“ €";
    QTest::newRow("\\u8222?") << QByteArray(R"({\rtf1 \u8222?X\u8220?})") << "bold"
                              << "normal"
                              << "„X“";
    QTest::newRow("\\u fallback is a control word") << QByteArray(R"({\rtf1 \u252\'fcX})") << "bold"
                                                    << "normal"
                                                    << "üX";
    QTest::newRow("\\uc2") << QByteArray(R"({\rtf1\uc2 \u8364 EURX})") << "bold"
                           << "normal"
                           << "€RX";
    QTest::newRow("\\uc0") << QByteArray(R"({\rtf1\uc0 \u8364 X})") << "bold"
                           << "normal"
                           << "€X";
    QTest::newRow("\\u negative, a surrogate pair") << QByteArray(R"({\rtf1 \u-10179?\u-8704?X})") << "bold"
                                                    << "normal" << QString::fromUtf8("\xF0\x9F\x98\x80X");
    QTest::newRow("\\u lone surrogate") << QByteArray(R"({\rtf1 \u-10179?X})") << "bold"
                                        << "normal" << QString(QChar::ReplacementCharacter) + u'X';
    QTest::newRow("escaped symbols") << QByteArray(R"({\rtf1 \{\\\}\~\endash X})") << "bold"
                                     << "normal" << QString::fromUtf8("{\\}\u00a0\u2013X");
    QTest::newRow("tab and line") << QByteArray(R"({\rtf1 a\tab b\line X})") << "bold"
                                  << "normal" << QString::fromUtf8("a\tb\u2028X");
    QTest::newRow("line ends are no text") << QByteArray("{\\rtf1 a\r\nb\\b\r\nX}") << "bold"
                                           << "bold"
                                           << "abX";

    const QByteArray box = R"(\brdrt\brdrs\brdrw20\brsp20 \brdrl\brdrs\brdrw20\brsp80 \brdrb\brdrs\brdrw20\brsp20 )"
                           R"(\brdrr\brdrs\brdrw20\brsp80 \cbpat1 )";
    QTest::newRow("bordered and shaded paragraphs")
        << QByteArray(R"({\rtf1{\colortbl;\red221\green221\blue221;}\pard a\par\pard\li360)" + box +
                      R"(X\par Y\par\pard b\par})")
        << "box"
        << "border 1.33 #000000 background #dddddd margin 17.33 padding 5.33: X|Y"
        << "a\nX\nY\nb";
    QTest::newRow("a different box is a new frame")
        << QByteArray(R"({\rtf1{\colortbl;\red221\green221\blue221;}\pard\li360)" + box + R"(a\par\pard\li720)" + box +
                      R"(X\par})")
        << "box"
        << "border 1.33 #000000 background #dddddd margin 41.33 padding 5.33: X"
        << "\na\n\nX\n";
    QTest::newRow("border colour and width") << QByteArray(R"({\rtf1{\colortbl;\red0\green0\blue255;}\pard\box)"
                                                           R"(\brdrdb\brdrw30\brdrcf1 X\par})")
                                             << "box"
                                             << "border 2.00 #0000ff background none margin 0.00 padding 0.00: X"
                                             << "\nX\n";
    QTest::newRow("shading without colour") << QByteArray(R"({\rtf1\pard\shading2000 X\par})") << "box"
                                            << "border 0.00 #000000 background #cccccc margin 0.00 padding 0.00: X"
                                            << "\nX\n";
    QTest::newRow("cell borders are no paragraph box")
        << QByteArray(R"({\rtf1\clbrdrt\brdrs\brdrw20 \pard X\par})") << "box"
        << "no frame"
        << "X";
    QTest::newRow("rule drawn as a line")
        << QByteArray(
               R"({\rtf1\paperw11906\margl1418\margr1418 a\par{\shp{\*\shpinst\shpleft0\shptop0)"
               R"(\shpright9070\shpbottom0{\sp{\sn shapeType}{\sv 20}}}{\shprslt{\*\do\dpline}junk}}\par b\par})")
        << "rule"
        << "rule 100% after \"\""
        << "a\n\nb";
    QTest::newRow("rule shorter than the text")
        << QByteArray(R"({\rtf1 {\shp{\*\shpinst\shpright4320}}\par})") << "rule"
        << "rule 50% after \"\""
        << "";
    QTest::newRow("a rectangle is no rule")
        << QByteArray(R"({\rtf1 {\shp{\*\shpinst\shpright4320\shpbottom2000{\sp{\sn shapeType}{\sv 1}}}}X\par})")
        << "rule"
        << "no rule"
        << "X";
    QTest::newRow("rule as a bottom border")
        << QByteArray(R"({\rtf1\pard\brdrb\brdrs\brdrw10 X\par\pard b\par})") << "rule"
        << "rule 100% after \"X\""
        << "X\nb";

    QTest::newRow("unknown destination") << QByteArray(R"({\rtf1{\*\unknowndest hidden {\b more}}X})") << "bold"
                                         << "normal"
                                         << "X";
    QTest::newRow("unknown control word") << QByteArray(R"({\rtf1 \frobnicate12 X\frob-3 Y})") << "bold"
                                          << "normal"
                                          << "XY";
    QTest::newRow("tables, info, header, footer, picture")
        << QByteArray(R"({\rtf1{\fonttbl{\f0 Arial;}}{\colortbl;\red1\green2\blue3;}{\stylesheet{\s0 Normal;}})"
                      R"({\info{\title T}{\author A}}{\header H\par}{\footer F\par}{\pict\pngblip 89504e47}X})")
        << "bold"
        << "normal"
        << "X";
    QTest::newRow("\\bin data") << QByteArray("{\\rtf1{\\pict\\bin4 }}{}}X}") << "bold"
                                << "normal"
                                << "X";
    QTest::newRow("hidden text") << QByteArray(R"({\rtf1 {\v hidden}X})") << "bold"
                                 << "normal"
                                 << "X";
    QTest::newRow("field shows its result") << QByteArray(R"({\rtf1 {\field{\*\fldinst PAGE}{\fldrslt X}}})") << "bold"
                                            << "normal"
                                            << "X";
}

void TestRtfReader::formats()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, aspect);
    QFETCH(QString, expected);
    QFETCH(QString, text);

    QTextDocument document;
    QVERIFY(readRtf(rtf, &document));
    QCOMPARE(paragraphs(document), text);
    QCOMPARE(aspectAt(document, aspect), expected);
}

void TestRtfReader::malformed_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");

    const int deep = 100000;
    QTest::newRow("unclosed groups") << QByteArray(R"({\rtf1 {{{\b X)") << "X";
    QTest::newRow("too many closing braces") << QByteArray(R"({\rtf1 X}}}}} after)") << "X";
    QTest::newRow("\\' at the end") << QByteArray(R"({\rtf1 X\')") << "X";
    QTest::newRow("\\' with one digit") << QByteArray(R"({\rtf1 X\'4)") << "X";
    QTest::newRow("\\' with no digit") << QByteArray(R"({\rtf1 X\'zY})") << "XzY";
    QTest::newRow("backslash at the end") << QByteArray(R"({\rtf1 X\)") << "X";
    QTest::newRow("\\u99999999999") << QByteArray(R"({\rtf1 \u99999999999?X})")
                                    << QString(QChar::ReplacementCharacter) + u'X';
    QTest::newRow("\\u-99999999999") << QByteArray(R"({\rtf1 \u-99999999999?X})")
                                     << QString(QChar::ReplacementCharacter) + u'X';
    QTest::newRow("huge indent and size") << QByteArray(R"({\rtf1\pard\li99999999999\fs99999999999 X\par})") << "X";
    QTest::newRow("huge \\uc") << QByteArray(R"({\rtf1\uc99999999999 \u252 abcdefghijklmnX})") << "üklmnX";
    QTest::newRow("huge \\bin") << QByteArray(R"({\rtf1 X\bin99999999999 abc})") << "X";
    QTest::newRow("long control word") << QByteArray(R"({\rtf1 \)") + QByteArray(100000, 'a') + " X}"
                                       << "X";
    QTest::newRow("many broken escapes") << QByteArray(R"({\rtf1 )") + QByteArray(deep, '\\').replace("\\", "\\'") +
                                                "X}"
                                         << "X";
    QTest::newRow("deep nesting, balanced")
        << QByteArray(R"({\rtf1 )") + QByteArray(deep, '{') + "X" + QByteArray(deep, '}') + "Y}"
        << "XY";
    QTest::newRow("deep nesting, unclosed") << QByteArray(R"({\rtf1 )") + QByteArray(deep, '{') + "X"
                                            << "X";
    QTest::newRow("deep nesting of formats")
        << QByteArray(R"({\rtf1 )") + QByteArray(R"({\b\i\li20\brdrt\brdrs\cbpat1 )").repeated(deep) + "X" +
               QByteArray(deep, '}') + R"(\par Y})"
        << "X\nY";
    QTest::newRow("a box around nothing") << QByteArray(R"({\rtf1\pard\box\brdrs\par\par})") << "\n\n\n";
    QTest::newRow("shape without end") << QByteArray(R"({\rtf1 X{\shp{\*\shpinst\shpright99999999999)") << "X";
}

void TestRtfReader::malformed()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);

    QTextDocument document;
    QVERIFY(readRtf(rtf, &document));
    QCOMPARE(paragraphs(document), text);
    document.setTextWidth(300);
    QVERIFY(document.size().height() > 0); // the document lays out
}

void TestRtfReader::tooTallToLayOut_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("kept"); // what the document begins with
    QTest::addColumn<QString>("cut");  // text after the cut, which the document must not hold

    // Thirty words at the largest font size and 132 lines of spacing each stand on a line of their own in a narrow
    // view: each line is some 300,000 pixels tall.
    QTest::newRow("huge font with the tallest line spacing")
        << QByteArray(R"({\rtf1 X\par\fs3276\sl-31680\slmult1 )") + QByteArray("a ").repeated(30) + R"(\par Y})"
        << "X"
        << "Y";
    QTest::newRow("many paragraphs with the widest spacing")
        << QByteArray(R"({\rtf1\sa31680 )") + QByteArray(R"(a\par )").repeated(5000) + R"(\sa0 Ende\par})"
        << "a\na\na\n"
        << "Ende";
}

void TestRtfReader::tooTallToLayOut()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, kept);
    QFETCH(QString, cut);

    QTextDocument document;
    QVERIFY(readRtf(rtf, &document));
    const QString text = paragraphs(document);
    QVERIFY2(text.startsWith(kept), qPrintable(text.left(100)));
    QVERIFY(!text.contains(cut));
    // Qt's layout keeps positions in 26.6 fixed point: a line that would end below 8,388,607 pixels is never laid
    // out. One pixel wide, every character stands on a line of its own.
    for (const qreal width : {1.0, 300.0}) {
        document.setTextWidth(width);
        QVERIFY(document.size().height() < 8388607);
    }
}

void TestRtfReader::notRtf()
{
    QTextDocument document(QStringLiteral("old content"));
    QVERIFY(!readRtf("plain text, not RTF", &document));
    QVERIFY(document.isEmpty());
    QVERIFY(!readRtf("", &document));
}

void TestRtfReader::leavesNoHistory()
{
    QTextDocument document(QStringLiteral("old content"));
    QVERIFY(readRtf(R"({\rtf1 {\b new} content\par})", &document));
    QCOMPARE(document.toPlainText(), QStringLiteral("new content"));
    QVERIFY(!document.isUndoAvailable());
    QVERIFY(!document.isModified());
    QVERIFY(document.isUndoRedoEnabled());
}

QTEST_MAIN(TestRtfReader)
#include "tst_rtfreader.moc"
