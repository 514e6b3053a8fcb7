#include "FieldFilling.h"
#include "GuiTestMain.h"
#include "InquiryTestSupport.h"
#include "PdfText.h"

#include "core/LumoraError.h"
#include "inquiry/FieldRules.h"
#include "inquiry/Inquiry.h"
#include "print/PdfExport.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTest>

// Poppler renders the pages and copies their text as a viewer would; it has no Windows build, where those two checks
// skip and say so.
#ifdef LUMORA_HAVE_POPPLER
#include <poppler-qt6.h>
#endif

#include <algorithm>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#endif

// The PDF file as a document: lines that show, its title and creator, PDF/A, copies, and a file that is written as a
// whole or not at all.
namespace {

QDateTime fixedClock()
{
    return QDateTime(QDate(2024, 3, 5), QTime(9, 0));
}

QByteArray readAll(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

#ifdef LUMORA_HAVE_POPPLER
// The printable area begins 100 pixels at 600 dpi in from the paper's corner.
int pixel(double tenthsOfMillimetre, int dpi = 300)
{
    return (100 + int(tenthsOfMillimetre / 254.0 * 600)) * dpi / 600;
}

// The darkest grey in the rectangle of the rendered page, 0 black to 255 white.
int darkest(const QImage& image, const QRect& rect)
{
    int result = 255;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            result = std::min(result, qGray(image.pixel(x, y)));
        }
    }
    return result;
}

// The longest run of dark pixels along a row of the rectangle, or along a column when it is one pixel wide.
int longestDarkRun(const QImage& image, const QRect& rect)
{
    const bool vertical = rect.width() == 1;
    const int lines = vertical ? 1 : rect.height();
    const int length = vertical ? rect.height() : rect.width();
    int longest = 0;
    for (int line = 0; line < lines; ++line) {
        int run = 0;
        for (int i = 0; i < length; ++i) {
            const QPoint at =
                vertical ? QPoint(rect.left(), rect.top() + i) : QPoint(rect.left() + i, rect.top() + line);
            run = qGray(image.pixel(at)) < 128 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}
#endif

QStringList titlesOf(const QString& file)
{
    QStringList result;
    PdfText pdf;
    for (int i = 0; pdf.load(file) && i < pdf.numPages(); ++i) {
        result.append(pdf.text(i).section(u'\n', 0, 0).trimmed());
    }
    return result;
}

} // namespace

class TestPrintPdf : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void linesAreDark();
    void documentInfo();
    void pdfA();
    void spacesAreSpaces();
    void everyCharacterIsPrinted();
    void copies_data();
    void copies();
    void nothingToPrintWritesNothing();
    void failedWriteKeepsEarlierFile();
    void keepsMode();
    void symlinkKeepsLink();
    void refusesSpecialFiles();

private:
    Inquiry m_form;
    QTemporaryDir m_dir;
};

void TestPrintPdf::initTestCase()
{
    FieldRules(m_form).ResetFields();
    fillFullInquiry(m_form);
}

void TestPrintPdf::linesAreDark()
{
#ifndef LUMORA_HAVE_POPPLER
    QSKIP("renders the pages with Poppler, which this build lacks");
#else
    const QString file = m_dir.filePath(QStringLiteral("lines.pdf"));
    exportPdf(m_form, file, SheetRange{1, 7}, fixedClock);
    const std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(file);
    QVERIFY(pdf);
    pdf->setRenderHint(Poppler::Document::Antialiasing);

    // The top edge of the institution box on sheet 1, at y 410, away from any text.
    const QImage stamm = pdf->page(0)->renderToImage(300, 300);
    const int top = pixel(410);
    const int frame = darkest(stamm, QRect(pixel(1000), top - 6, pixel(1800) - pixel(1000), 12));
    QVERIFY2(frame < 64, qPrintable(QString::number(frame)));
    // On a screen of 100 dpi, where a viewer smooths the edges, a frame still reads firm, not mid-grey.
    const QImage screen = pdf->page(0)->renderToImage(100, 100);
    const int onScreen =
        darkest(screen, QRect(pixel(1000, 100), pixel(410, 100) - 3, pixel(1800, 100) - pixel(1000, 100), 6));
    QVERIFY2(onScreen < 100, qPrintable(QString::number(onScreen)));

    // Inside the squares of sheet 5 (x 310 to 335), clear of their edges: only a cross is drawn there.
    const QImage hintergrund = pdf->page(4)->renderToImage(300, 300);
    QVERIFY(titlesOf(file).at(4).startsWith(QStringLiteral("5. Hintergrund")));
    const QRect inside(pixel(316), pixel(400), pixel(329) - pixel(316), pixel(2700) - pixel(400));
    const int cross = darkest(hintergrund, inside);
    QVERIFY2(cross < 64, qPrintable(QString::number(cross)));

    // Lines wide enough for a fax and a copier: at 600 dpi without smoothing, a frame of 0.25 pt or more is at
    // least two pixels thick; a cross of 0.5 pt or more crosses a pixel row over at least five pixels.
    pdf->setRenderHint(Poppler::Document::Antialiasing, false);
    const QImage stamm600 = pdf->page(0)->renderToImage(600, 600);
    const int frameThickness = longestDarkRun(stamm600, QRect(pixel(1400, 600), pixel(410, 600) - 12, 1, 24));
    QVERIFY2(frameThickness >= 2, qPrintable(QString::number(frameThickness)));
    const QImage hintergrund600 = pdf->page(4)->renderToImage(600, 600);
    const QRect inside600(pixel(316, 600), pixel(400, 600), pixel(329, 600) - pixel(316, 600),
                          pixel(2700, 600) - pixel(400, 600));
    const int crossThickness = longestDarkRun(hintergrund600, inside600);
    QVERIFY2(crossThickness >= 5, qPrintable(QString::number(crossThickness)));
#endif
}

void TestPrintPdf::documentInfo()
{
    Inquiry form;
    FieldRules(form).ResetFields();
    fillFields(form, {QStringLiteral("edStammVorname=Eva"), QStringLiteral("edStammNachname=Muster"),
                      QStringLiteral("edStammInstitution=Klinikum Nord")});
    const QString file = m_dir.filePath(QStringLiteral("info.pdf"));
    exportPdf(form, file, SheetRange{1, 7}, fixedClock);
    PdfText pdf;
    QVERIFY(pdf.load(file));
    QCOMPARE(pdf.info("Title"), QStringLiteral("Anfrage von Eva Muster; Klinikum Nord"));
    QCOMPARE(pdf.info("Creator"), QStringLiteral("Lumora"));

    // Line breaks in one-line fields of a hand-made file separate words in the title as blanks do.
    fillFields(form, {QStringLiteral("edStammVorname=Eva\r\nMaria"), QStringLiteral("edStammNachname=Muster"),
                      QStringLiteral("edStammInstitution=Klinikum\nNord\u2028Haus 2")});
    exportPdf(form, file, SheetRange{1, 7}, fixedClock);
    QVERIFY(pdf.load(file));
    QCOMPARE(pdf.info("Title"), QStringLiteral("Anfrage von Eva Maria Muster; Klinikum Nord Haus 2"));
}

void TestPrintPdf::pdfA()
{
    const QString file = m_dir.filePath(QStringLiteral("archiv.pdf"));
    PdfOptions options = a4PdfOptions();
    options.version = QPagedPaintDevice::PdfVersion_A1b;
    exportPdf(m_form, file, SheetRange{1, 7}, fixedClock, options);
    PdfText pdf;
    QVERIFY(pdf.load(file));
    const QString metadata = pdf.metadata();
    QVERIFY2(metadata.contains(QStringLiteral("pdfaid:part=\"1\"")), qPrintable(metadata));
    QVERIFY(metadata.contains(QStringLiteral("pdfaid:conformance=\"B\"")));
    QCOMPARE(pdf.numPages(), 7);
}

void TestPrintPdf::spacesAreSpaces()
{
    // What a reader copies out of the PDF: the words of a field with blanks between them, no tabs. Poppler stands for
    // the viewer here; the tests' own reader takes any control character for the blank it looks like.
#ifndef LUMORA_HAVE_POPPLER
    QSKIP("copies the text out with Poppler, which this build lacks");
#else
    const QString file = m_dir.filePath(QStringLiteral("spaces.pdf"));
    exportPdf(m_form, file, SheetRange{1, 1}, fixedClock);
    const std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(file);
    QVERIFY(pdf);
    const QString text = pdf->page(0)->text(QRectF());
    QVERIFY(!text.contains(u'\t'));
    const QString institution = m_form.text(Field::edStammInstitution);
    QVERIFY2(text.contains(institution), qPrintable(text));
    // The fonts' maps from glyphs back to characters, which copying and searching in any viewer use, give no glyph
    // the tab (Qt's font engine draws a tab with the space glyph and its subsets take the lowest character).
    const QByteArray bytes = readAll(file);
    QVERIFY(bytes.contains("beginbfrange"));
    QVERIFY(!bytes.contains("<0009>"));
#endif
}

// Characters beyond Windows-1252 are printed in the print font or in another installed font that has them, and are
// copied out of the PDF as they were written. One that no installed font has is printed as the missing-character box
// of the font, never left out: the page differs from one without it.
void TestPrintPdf::everyCharacterIsPrinted()
{
#ifndef LUMORA_HAVE_POPPLER
    QSKIP("copies the text out and renders the pages with Poppler, which this build lacks");
#else
    const auto someFontHas = [](const QString& text) {
        const QStringList families = QFontDatabase::families();
        for (const uint c : text.toUcs4()) {
            const bool found = std::any_of(families.cbegin(), families.cend(), [c](const QString& family) {
                return QRawFont::fromFont(QFont(family)).supportsCharacter(c);
            });
            if (!found) {
                return false;
            }
        }
        return true;
    };
    const auto print = [this](const QString& ort) {
        Inquiry form;
        FieldRules(form).ResetFields();
        fillFields(form, {QStringLiteral("edStammVorname=Eva"), QStringLiteral("edStammOrt=") + ort,
                          QStringLiteral("memProblembeschreibung=") + ort});
        const QString file = m_dir.filePath(QStringLiteral("zeichen.pdf"));
        exportPdf(form, file, SheetRange{1, 2}, fixedClock);
        return Poppler::Document::load(file);
    };
    const std::unique_ptr<Poppler::Document> without = print(QString());
    QVERIFY(without);
    const QImage blank = without->page(0)->renderToImage(100, 100);

    const QStringList texts{QStringLiteral("β-Blocker αβγ Ωμέγα"),
                            QStringLiteral("Köln → Bonn ← ↔ ⇒"),
                            QStringLiteral("≥ 75 Jahre ≈ 1.200 € ± 5 % ≤ ≠"),
                            QStringLiteral("Łódź Dvořák"),
                            QStringLiteral("Cafe\u0301 n\u0303"),
                            QStringLiteral("中文 日本語"),
                            QString::fromUtf16(u"\U0001F600 \U0001F44D")};
    for (const QString& text : texts) {
        const std::unique_ptr<Poppler::Document> pdf = print(text);
        QVERIFY(pdf);
        QVERIFY2(pdf->page(0)->renderToImage(100, 100) != blank, qPrintable(text));
        // Qt's PDF writer maps glyphs back to characters of the Basic Multilingual Plane only: an emoji is printed
        // where a font has it, but a reader cannot copy it out.
        const QList<uint> characters = text.toUcs4();
        const bool copyable = std::all_of(characters.cbegin(), characters.cend(), [](uint c) { return c < 0x10000; });
        if (copyable && someFontHas(text)) {
            // A letter and its combining mark may be printed as the one precomposed glyph.
            const QString expected = text.normalized(QString::NormalizationForm_C);
            for (int page = 0; page < 2; ++page) {
                const QString copied = pdf->page(page)->text(QRectF()).normalized(QString::NormalizationForm_C);
                QVERIFY2(copied.contains(expected), qPrintable(text + " / " + copied));
            }
        }
    }
#endif
}

void TestPrintPdf::copies_data()
{
    QTest::addColumn<bool>("collate");
    QTest::addColumn<QStringList>("titles");
    const QString two = QStringLiteral("2. Problembeschreibung");
    const QString three = QStringLiteral("3. Lösungsansatz");
    QTest::newRow("collated") << true << QStringList{two, three, two, three};
    QTest::newRow("not collated") << false << QStringList{two, two, three, three};
}

void TestPrintPdf::copies()
{
    QFETCH(bool, collate);
    QFETCH(QStringList, titles);
    const QString file = m_dir.filePath(QStringLiteral("copies.pdf"));
    PdfOptions options = a4PdfOptions();
    options.copies = 2;
    options.collate = collate;
    QCOMPARE(exportPdf(m_form, file, SheetRange{2, 3}, fixedClock, options), 2);
    QCOMPARE(titlesOf(file), titles);
    PdfText pdf;
    QVERIFY(pdf.load(file));
    // Each copy carries its own page numbers.
    QVERIFY(pdf.text(2).contains(collate ? QStringLiteral("Seite 1 von 2") : QStringLiteral("Seite 2 von 2")));
}

void TestPrintPdf::nothingToPrintWritesNothing()
{
    Inquiry form;
    FieldRules(form).ResetFields();
    const QString file = m_dir.filePath(QStringLiteral("nichts.pdf"));
    QCOMPARE(exportPdf(form, file, SheetRange{1, 7}, fixedClock), 0);
    QVERIFY(!QFile::exists(file));
}

void TestPrintPdf::failedWriteKeepsEarlierFile()
{
#ifdef Q_OS_UNIX
    // A disk that takes the first 16 KiB of the new file and no more: every write past that fails (with EFBIG
    // instead of ENOSPC, as far as the program can tell the same).
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("anfrage.pdf"));
    const QByteArray earlier = "%PDF-1.4 the earlier file\n";
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(earlier);
    }
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 16 * 1024;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString message;
    try {
        exportPdf(m_form, file, SheetRange{1, 7}, fixedClock);
    } catch (const LumoraError& error) {
        message = error.message();
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY2(message.startsWith(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: ").arg(file)),
             qPrintable(message));
    QCOMPARE(readAll(file), earlier);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"anfrage.pdf"});
#else
    QSKIP("needs a file size limit");
#endif
}

void TestPrintPdf::keepsMode()
{
#ifdef Q_OS_WIN
    QSKIP("Windows files have access lists, not Unix modes");
#endif
    const QString file = m_dir.filePath(QStringLiteral("modus.pdf"));
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("alt");
    }
    const QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(file, mode));
    exportPdf(m_form, file, SheetRange{2, 2}, fixedClock);
    QVERIFY(readAll(file).startsWith("%PDF"));
    QCOMPARE(QFile::permissions(file) & ~(QFile::ReadUser | QFile::WriteUser), mode);
}

void TestPrintPdf::symlinkKeepsLink()
{
#ifdef Q_OS_WIN
    QSKIP("QFile::link makes a Windows shortcut, a file of its own that the file system does not follow");
#endif
    const QString target = m_dir.filePath(QStringLiteral("ziel.pdf"));
    const QString link = m_dir.filePath(QStringLiteral("verweis.pdf"));
    {
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QVERIFY(QFile::link(target, link));
    exportPdf(m_form, link, SheetRange{2, 2}, fixedClock);
    QVERIFY(QFileInfo(link).isSymLink());
    QVERIFY(readAll(target).startsWith("%PDF"));
}

void TestPrintPdf::refusesSpecialFiles()
{
#ifdef Q_OS_UNIX
    const QString fifo = m_dir.filePath(QStringLiteral("rohr.pdf"));
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString loop = m_dir.filePath(QStringLiteral("schleife.pdf"));
    QVERIFY(QFile::link(loop, loop));
    for (const QString& file : {fifo, loop, m_dir.path()}) {
        QVERIFY_THROWS_EXCEPTION(LumoraError, exportPdf(m_form, file, SheetRange{2, 2}, fixedClock));
    }
    struct stat info
    {
    };
    QCOMPARE(::stat(QFile::encodeName(fifo).constData(), &info), 0);
    QVERIFY(S_ISFIFO(info.st_mode));
    QVERIFY(QFileInfo(loop).isSymLink());
#else
    QSKIP("FIFOs are Unix files");
#endif
}

LUMORA_GUI_TEST_MAIN(TestPrintPdf)
#include "tst_printpdf.moc"
