#include "ScriptedPrompts.h"
#include "app/uFrmLumora.h"
#include "file/InquiryWriter.h"
#include "form/AnfrageNotebook.h"
#include "help/uFillAusfuellHinweis.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QtTest>

namespace {

const QString title = QStringLiteral("Wichtige Information zur Nutzung des Lumoras");

// Every heading of the document, in order.
const QStringList headings{
    title,
    QStringLiteral("Formblätter „Stammformblatt“, „Problembeschreibung“, „Lösungsansatz“, „alternative Lösung“, "
                   "„Hintergrund“ sowie „Relevanz“"),
    QStringLiteral("1. Stammformblatt [Pflichtfeld]"),
    QStringLiteral("2. Formblatt Problembeschreibung [Pflichtfeld]"),
    QStringLiteral("3. Formblatt Lösungsansatz [Pflichtfeld]"),
    QStringLiteral("4. Formblatt alternative Lösung [Pflichtfeld]"),
    QStringLiteral("5. Formblatt Hintergrund [Pflichtfeld]"),
    QStringLiteral("6. Formblatt Relevanz [Pflichtfeld]"),
    QStringLiteral("7. Formblatt Dokumente"),
};

QTextBlock findBlock(const QTextDocument& document, const QString& text, QTextBlock from = {})
{
    for (QTextBlock block = from.isValid() ? from : document.begin(); block.isValid(); block = block.next()) {
        if (block.text() == text) {
            return block;
        }
    }
    return {};
}

QTextCharFormat formatOf(const QTextDocument& document, const QString& fragment)
{
    const QTextCursor found = document.find(fragment);
    return found.isNull() ? QTextCharFormat() : found.charFormat();
}

// Where the first line of the block's text starts, in the document's pixels.
qreal textLeft(const QTextBlock& block)
{
    return block.document()->documentLayout()->blockBoundingRect(block).x() + block.layout()->lineAt(0).x();
}

} // namespace

class TestAusfuellHinweis : public QObject
{
    Q_OBJECT

private slots:
    void lines();
    void document();
    void sheetList();
    void exampleBoxes();
    void startSequenceLoadsIt();
    void wrapsAtTheViewsWidth_data();
    void wrapsAtTheViewsWidth();
};

void TestAusfuellHinweis::lines()
{
    QStringList lines{QStringLiteral("before")};
    AddAusfuellHinweisLines(lines);
    QCOMPARE(lines.first(), QStringLiteral("before"));
    lines.removeFirst();

    QVERIFY(lines.size() > 150);
    QVERIFY(lines.first().startsWith(QLatin1String(R"({\rtf1\ansi\ansicpg1252)")));
    QVERIFY(lines.first().contains(QLatin1String(R"(\deff0\deflang1031)")));
    QVERIFY(lines.first().contains(QLatin1String(R"({\fonttbl{\f0)")));
    QCOMPARE(lines.last(), QStringLiteral("}"));
    for (const QString& line : std::as_const(lines)) {
        QVERIFY2(line.size() <= 255, qPrintable(line));
        for (QChar c : line) {
            QVERIFY2(c.unicode() >= 0x20 && c.unicode() < 0x7F, qPrintable(line));
        }
    }

    // The resource is the lines with CR LF after each, nothing else.
    QFile resource(QStringLiteral(":/src/help/resources/Ausfuellhinweis.rtf"));
    QVERIFY(resource.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromLatin1(resource.readAll()), lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

void TestAusfuellHinweis::document()
{
    QTextEdit view;
    view.setPlainText(QStringLiteral("RichEdit1"));
    FillAusfuellHinweis(&view);
    const QTextDocument& document = *view.document();

    const QTextBlock first = document.begin();
    QCOMPARE(first.text(), title);
    QCOMPARE(first.blockFormat().alignment(), Qt::AlignHCenter);
    const QTextCharFormat titleFormat = formatOf(document, title);
    QCOMPARE(titleFormat.fontWeight(), int(QFont::Bold));
    QCOMPARE(titleFormat.fontFamilies().toStringList(), QStringList{QStringLiteral("Arial")});
    QCOMPARE(titleFormat.fontPointSize(), 11.0);

    QTextBlock block = first;
    for (const QString& heading : headings) {
        block = findBlock(document, heading, block);
        QVERIFY2(block.isValid(), qPrintable(heading));
    }

    // Section headings: bold, italic and underlined, but "[Pflichtfeld]" is not italic.
    const QTextBlock heading = findBlock(document, QStringLiteral("2. Formblatt Problembeschreibung [Pflichtfeld]"));
    const QTextCharFormat name = QTextCursor(heading).charFormat();
    QTextCursor mark(heading);
    mark.movePosition(QTextCursor::EndOfBlock);
    QVERIFY(name.fontItalic() && name.fontUnderline() && name.fontWeight() == QFont::Bold);
    QVERIFY(!mark.charFormat().fontItalic() && mark.charFormat().fontUnderline() &&
            mark.charFormat().fontWeight() == QFont::Bold);

    // The warning: bold, italic, underlined, justified, 6 pt after, line spacing 1.2.
    const QTextCursor warning = document.find(QStringLiteral("Unvollständige oder nicht plausible Angaben"));
    QVERIFY(!warning.isNull());
    QVERIFY(warning.charFormat().fontItalic() && warning.charFormat().fontUnderline() &&
            warning.charFormat().fontWeight() == QFont::Bold);
    QCOMPARE(warning.blockFormat().alignment(), Qt::AlignJustify);
    QCOMPARE(warning.blockFormat().bottomMargin(), 8.0);
    QCOMPARE(warning.blockFormat().lineHeight(), 120.0);
    QCOMPARE(warning.blockFormat().lineHeightType(), int(QTextBlockFormat::ProportionalHeight));

    // The drawn line of 15.6 cm on a text width of 16 cm follows the warning.
    block = warning.block().next();
    const QVariant rule = block.blockFormat().property(QTextFormat::BlockTrailingHorizontalRulerWidth);
    QVERIFY(rule.isValid());
    QCOMPARE(qRound(rule.value<QTextLength>().rawValue()), 98);

    // Case-group names in the examples are italic; the text around them is not.
    QVERIFY(formatOf(document, QStringLiteral("Blutung aus Nase und Rachen ohne")).fontItalic());
    QVERIFY(formatOf(document, QStringLiteral("Hypertonie ohne komplexe Diagnose")).fontItalic());
    QVERIFY(!formatOf(document, QStringLiteral("Der Fall wird damit der Fallgruppe")).fontItalic());

    // Page header and footer are not shown, nor is the RTF source or the old content.
    const QString text = document.toPlainText();
    QVERIFY(!text.contains(QLatin1String("Talvor Institut")));
    QVERIFY(!text.contains(QLatin1String("Seite")));
    QVERIFY(!text.contains(u'\\'));
    QVERIFY(!text.contains(QLatin1String("RichEdit1")));
    QVERIFY(!document.isUndoAvailable());
}

void TestAusfuellHinweis::sheetList()
{
    QTextEdit view;
    FillAusfuellHinweis(&view);
    QTextBlock block =
        findBlock(*view.document(), QStringLiteral("Der Lumora umfasst die folgenden sieben Formblätter:"));
    QVERIFY(block.isValid());
    const QStringList sheets{"1. Stammformblatt",     "2. Problembeschreibung", "3. Lösungsansatz",
                             "4. Alternative Lösung", "5. Hintergrund",         "6. Relevanz",
                             "7. Dokumente"};
    for (const QString& sheet : sheets) {
        block = block.next();
        QCOMPARE(block.text(), sheet);
        QCOMPARE(block.blockFormat().leftMargin(), 709 / 15.0); // 1.25 cm
    }
}

void TestAusfuellHinweis::exampleBoxes()
{
    QTextEdit view;
    view.resize(661, 700);
    FillAusfuellHinweis(&view);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QTextDocument& document = *view.document();

    const QList<QTextFrame*> frames = document.rootFrame()->childFrames();
    QCOMPARE(frames.size(), 4);
    const QStringList sections{"2. Formblatt Problembeschreibung [Pflichtfeld]",
                               "3. Formblatt Lösungsansatz [Pflichtfeld]",
                               "4. Formblatt alternative Lösung [Pflichtfeld]", "6. Formblatt Relevanz [Pflichtfeld]"};
    for (int i = 0; i < frames.size(); ++i) {
        QTextFrame* frame = frames[i];
        const QTextFrameFormat format = frame->frameFormat();
        QCOMPARE(format.border(), 20 / 15.0); // 1 pt
        QCOMPARE(format.borderStyle(), QTextFrameFormat::BorderStyle_Solid);
        QCOMPARE(format.background().color(), QColor(221, 221, 221));

        const QTextBlock opening = frame->begin().currentBlock();
        QCOMPARE(opening.text(), QStringLiteral("Beispiel:"));
        QVERIFY(opening.layout()->lineCount() > 0);
        QVERIFY(opening.next().text().size() > 40);
        // The box's text stands 0.635 cm (24 pixels) in from the document's text; the layout rounds the frame's
        // margin, border and padding each to whole pixels.
        const qreal indent = textLeft(opening) - document.documentMargin();
        QVERIFY2(indent >= 22 && indent <= 24, qPrintable(QString::number(indent)));

        // Each box belongs to its section: the section's heading comes before it, the next one after it.
        const QTextBlock heading = findBlock(document, sections[i]);
        QVERIFY(heading.isValid() && heading.position() < frame->firstPosition());
        if (i + 1 < frames.size()) {
            QVERIFY(frame->lastPosition() < findBlock(document, sections[i + 1]).position());
        }
    }
}

void TestAusfuellHinweis::startSequenceLoadsIt()
{
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTextEdit* view = window.pcAnfrage()->richEdit();

    QCOMPARE(view->document()->begin().text(), title);
    QCOMPARE(view->document()->rootFrame()->childFrames().size(), 4);
    QVERIFY(!window.modified());
    QCOMPARE(window.pcAnfrage()->currentIndex(), 1);
    QVERIFY(prompts.errors.isEmpty());
    QCOMPARE(view->lineWrapMode(), QTextEdit::WidgetWidth);
    QCOMPARE(view->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QCOMPARE(view->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QVERIFY(!view->isReadOnly());
    QCOMPARE(view->textCursor().position(), 0);

    // Typing into the view is no change of the inquiry and no part of it; New, Open and the reset leave the view as
    // it is.
    window.pcAnfrage()->setCurrentIndex(0);
    view->setFocus();
    view->moveCursor(QTextCursor::Start);
    QTest::keyClicks(view, QStringLiteral("Notiz "));
    const QString typed = view->toPlainText();
    QVERIFY(typed.startsWith(QLatin1String("Notiz ") + title));
    QVERIFY(!window.modified());
    QVERIFY(!inquiryXml(window.pcAnfrage()->inquiry()).contains("Notiz"));
    window.Neu1Click();
    QVERIFY(prompts.confirmations.isEmpty());
    QCOMPARE(view->toPlainText(), typed);
    prompts.openAnswers << QStringLiteral(LUMORA_FIXTURES "/inquiry/full.xml");
    window.ffnen1Click();
    QCOMPARE(window.fileName(), QStringLiteral(LUMORA_FIXTURES "/inquiry/full.xml"));
    QCOMPARE(view->toPlainText(), typed);
    window.pcAnfrage()->ResetFields();
    QCOMPARE(view->toPlainText(), typed);
}

void TestAusfuellHinweis::wrapsAtTheViewsWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("the window's size") << 661;
    QTest::newRow("narrow") << 320;
}

void TestAusfuellHinweis::wrapsAtTheViewsWidth()
{
    QFETCH(int, width);
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    window.resize(width, window.height());
    window.pcAnfrage()->setCurrentIndex(0);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTextEdit* view = window.pcAnfrage()->richEdit();

    QCOMPARE(view->document()->textWidth(), qreal(view->viewport()->width()));
    QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
    QVERIFY(view->verticalScrollBar()->maximum() > 0);
    QCOMPARE(view->verticalScrollBar()->value(), 0); // shown from the top
}

QTEST_MAIN(TestAusfuellHinweis)
#include "tst_ausfuellhinweis.moc"
