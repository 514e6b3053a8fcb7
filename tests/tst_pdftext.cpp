#include "GuiTestMain.h"
#include "PdfText.h"
#include "ToolRun.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#ifdef LUMORA_HAVE_POPPLER
#include <poppler-qt6.h>
#endif

// The PDF reader of the tests, checked against Poppler where Poppler is built.
class TestPdfText : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pagesAndTexts();
    void positions();
    void documentInfo();
    void notAPdf_data();
    void notAPdf();

private:
    QTemporaryDir m_dir;
    QString m_pdf;
};

namespace {

// Poppler lays out lines by its own rules (runs a little above the baseline join it, wrapped boxes interleave),
// the reader keeps each run whole: every character they read must be the same, wherever they put it.
QString glyphs(const QString& text)
{
    QString characters = text;
    characters.remove(QRegularExpression(QStringLiteral("\\s")));
    std::sort(characters.begin(), characters.end());
    return characters;
}

} // namespace

void TestPdfText::initTestCase()
{
    // The full inquiry over all seven sheets: every field kind, bold and plain fonts, umlauts.
    m_pdf = m_dir.filePath(QStringLiteral("anfrage.pdf"));
    QCOMPARE(runTool({"pdf", LUMORA_FIXTURES "/inquiry/full.xml", m_pdf}).status, 0);
}

void TestPdfText::pagesAndTexts()
{
    PdfText pdf;
    QVERIFY(pdf.load(m_pdf));
    QCOMPARE(pdf.numPages(), 7);
    QVERIFY(pdf.text(0).contains(QStringLiteral("1. Stammformblatt")));
    QVERIFY(pdf.text(2).contains(QStringLiteral("3. Lösungsansatz")));
    QVERIFY(pdf.text(6).contains(QStringLiteral("Seite 7 von 7")));
    QVERIFY(pdf.fontNames().contains(QStringLiteral("LiberationSans-Bold")) ||
            pdf.fontNames().contains(QStringLiteral("Arial-BoldMT")));
#ifdef LUMORA_HAVE_POPPLER
    const std::unique_ptr<Poppler::Document> poppler = Poppler::Document::load(m_pdf);
    QVERIFY(poppler);
    QCOMPARE(pdf.numPages(), poppler->numPages());
    for (int i = 0; i < pdf.numPages(); ++i) {
        const std::unique_ptr<Poppler::Page> page = poppler->page(i);
        QCOMPARE(pdf.pageSize(i), page->pageSizeF());
        QCOMPARE(glyphs(pdf.text(i)), glyphs(page->text(QRectF())));
    }
#endif
}

void TestPdfText::positions()
{
#ifndef LUMORA_HAVE_POPPLER
    QSKIP("Poppler, the reference for the positions, has no Windows build");
#else
    PdfText pdf;
    QVERIFY(pdf.load(m_pdf));
    const std::unique_ptr<Poppler::Document> poppler = Poppler::Document::load(m_pdf);
    QVERIFY(poppler);
    for (int i = 0; i < pdf.numPages(); ++i) {
        for (const QString& needle : {QStringLiteral("Seite %1 von 7").arg(i + 1), QStringLiteral("gedruckt am:")}) {
            const QList<QRectF> ours = pdf.search(i, needle);
            const QList<QRectF> theirs = poppler->page(i)->search(needle);
            QCOMPARE(ours.size(), 1);
            QCOMPARE(theirs.size(), 1);
            QVERIFY2(std::abs(ours.first().left() - theirs.first().left()) < 0.1, qPrintable(needle));
            QVERIFY2(std::abs(ours.first().right() - theirs.first().right()) < 0.1, qPrintable(needle));
            QVERIFY2(std::abs(ours.first().bottom() - theirs.first().bottom()) < 3, qPrintable(needle));
        }
    }
#endif
}

void TestPdfText::documentInfo()
{
    // A PDF/A file has the XMP metadata as well as the document information.
    const QString archive = m_dir.filePath(QStringLiteral("archiv.pdf"));
    QCOMPARE(runTool({"pdf", LUMORA_FIXTURES "/inquiry/full.xml", archive, "--pdfa"}).status, 0);
    for (const QString& file : {m_pdf, archive}) {
        PdfText pdf;
        QVERIFY(pdf.load(file));
        QCOMPARE(pdf.info("Creator"), QStringLiteral("Lumora"));
        // The title holds umlauts and a sharp s: the text string is UTF-16.
        QCOMPARE(pdf.info("Title"), QStringLiteral("Anfrage von Jürgen Weiß-Müller; 260512345"));
        QCOMPARE(pdf.info("Subject"), QString());
        QCOMPARE(pdf.metadata().contains(QStringLiteral("pdfaid:part=\"1\"")), file == archive);
        QCOMPARE(pdf.metadata().contains(QStringLiteral("Jürgen Weiß-Müller")), file == archive);
#ifdef LUMORA_HAVE_POPPLER
        const std::unique_ptr<Poppler::Document> poppler = Poppler::Document::load(file);
        QVERIFY(poppler);
        QCOMPARE(pdf.info("Title"), poppler->info(QStringLiteral("Title")));
        // Poppler hands the metadata's UTF-8 bytes back one character each, in its own single-byte encoding.
        QCOMPARE(pdf.metadata().toUtf8().size(), poppler->metadata().size());
        QCOMPARE(pdf.metadata().contains(QStringLiteral("pdfaid:conformance=\"B\"")),
                 poppler->metadata().contains(QStringLiteral("pdfaid:conformance=\"B\"")));
#endif
    }
}

void TestPdfText::notAPdf_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("XML") << QByteArray("<?xml version=\"1.0\"?><ANFRAGE/>");
    QTest::newRow("no cross-reference table") << QByteArray("%PDF-1.4\n1 0 obj\n<<>>\nendobj\n%%EOF\n");
}

void TestPdfText::notAPdf()
{
    QFETCH(QByteArray, content);
    QFile file(m_dir.filePath(QStringLiteral("kein.pdf")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    PdfText pdf;
    QVERIFY(!pdf.load(file.fileName()));
    QVERIFY(!pdf.load(m_dir.filePath(QStringLiteral("fehlt.pdf"))));
}

LUMORA_GUI_TEST_MAIN(TestPdfText)
#include "tst_pdftext.moc"
