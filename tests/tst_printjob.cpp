#include "FieldFilling.h"
#include "GuiTestMain.h"
#include "PdfText.h"

#include "PrintTestSupport.h"
#include "app/PrintDialogRange.h"
#include "core/LumoraError.h"
#include "inquiry/FieldRules.h"
#include "inquiry/Inquiry.h"
#include "print/CopiesDevice.h"
#include "print/PdfExport.h"
#include "print/PrintJob.h"
#include "printer/QtPrintDevice.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QDateTime PrintDate(QDate(2024, 3, 5), QTime(9, 0));

QDateTime fixedClock()
{
    return PrintDate;
}

// Paragraphs of two printed lines each, joined by CR LF.
QString paragraphs(int count, const QString& word)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i) {
        lines.append(QStringLiteral("%1 %2: Die Kodierung des Falles ist strittig, weil die Leistung in zwei "
                                    "Kapiteln beschrieben wird und beide Lesarten vertretbar sind.")
                         .arg(word)
                         .arg(i));
    }
    return lines.join(QStringLiteral("\r\n"));
}

QString numberedLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i) {
        lines.append(QStringLiteral("Zeile %1").arg(i));
    }
    return lines.join(QStringLiteral("\r\n"));
}

// Every sheet with input; the problem description runs over three pages.
void fillInquiry(Inquiry& form)
{
    fillFields(form, {
                         QStringLiteral("edStammInstitution=Klinikum Nord, Institutskennzeichen 260512345"),
                         QStringLiteral("cmbStammAnrede=Frau"),
                         QStringLiteral("edStammTitel=Dr."),
                         QStringLiteral("edStammVorname=Eva"),
                         QStringLiteral("edStammNachname=Muster"),
                         QStringLiteral("edStammAbteilungBereich=Medizincontrolling"),
                         QStringLiteral("edStammStrasse=Am Weiher 12"),
                         QStringLiteral("edStammPLZ=50667"),
                         QStringLiteral("edStammOrt=Köln"),
                         QStringLiteral("edStammTelefon=0221 123456"),
                         QStringLiteral("edStammFax=0221 123457"),
                         QStringLiteral("edStammEMail=eva.muster@klinikum-nord.example"),
                         QStringLiteral("memProblembeschreibung=") + paragraphs(60, QStringLiteral("Absatz")),
                         QStringLiteral("memLoesungsansatz=Kodierung nach Kapitel 5.\r\n\r\nBegründung folgt."),
                         QStringLiteral("memAltLoesungsansatz=Kodierung nach Kapitel 9."),
                         QStringLiteral("rbHintergrundKodierung"),
                         QStringLiteral("cbHintergrundEinzelfall"),
                         QStringLiteral("cbHintergrundKeinStreitfall"),
                         QStringLiteral("edRelevanzAnzahlDiesesJahr=12"),
                         QStringLiteral("edRelevanzAnzahlVorherigesJahr=9"),
                         QStringLiteral("edRelevanzAnzahlKliniken=etwa 40"),
                         QStringLiteral("memRelevanzPexalSystem=Betrifft viele Häuser."),
                         QStringLiteral("memDokumente=Arztbrief\r\nOP-Bericht"),
                         QStringLiteral("cbDokumenteAnonymisiert"),
                     });
}

QStringList pageTexts(const RecordingDevice& device)
{
    QStringList result;
    for (const DeviceCall& call : device.calls()) {
        if (call.text.startsWith(u"Seite ")) {
            result.append(QStringLiteral("%1:%2").arg(call.page).arg(call.text));
        }
    }
    return result;
}

} // namespace

class TestPrintJob : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void numbering_data();
    void numbering();
    void insetTopSwitch();
    void errorEndsDocument();
    void progressNamesEveryPage();
    void cancelAbortsDocument_data();
    void cancelAbortsDocument();
    void cancelledPdfKeepsEarlierFile();
    void cancelledCopiesReachNoTarget();
    void overflowEndsDocument();
    void range_data();
    void range();
    void arialIsLiberationSans();
    void textWidthsOfTheFontEngine();
    void widthsAreTheFontsOwn();
    void pdfOfFilledInquiry();
    void pdfCannotBeWritten();

private:
    Inquiry m_form;
};

void TestPrintJob::initTestCase()
{
    FieldRules(m_form).ResetFields();
}

void TestPrintJob::numbering_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("pages");

    const QString two = QStringLiteral("memProblembeschreibung=P");
    const QString three = QStringLiteral("memLoesungsansatz=L");
    const QString four = QStringLiteral("memAltLoesungsansatz=A");
    QTest::newRow("range 2 to 4") << 2 << 4 << QStringList{two, three, four}
                                  << QStringList{"1:Seite 1 von 3", "2:Seite 2 von 3", "3:Seite 3 von 3"};
    QTest::newRow("no input in the middle")
        << 2 << 4 << QStringList{two, four} << QStringList{"1:Seite 1 von 2", "2:Seite 2 von 2"};
    QTest::newRow("nothing with input") << 1 << 7 << QStringList{} << QStringList{};
    QTest::newRow("one sheet") << 1 << 7 << QStringList{four} << QStringList{"1:Seite 1 von 1"};
    QTest::newRow("instructions sheet selected") << 0 << 0 << QStringList{two} << QStringList{};
    QTest::newRow("sheet 7 selected") << 7 << 7 << QStringList{"cbDokumenteAnonymisiert"}
                                      << QStringList{"1:Seite 1 von 1"};
    QTest::newRow("empty range") << 4 << 2 << QStringList{two, three, four} << QStringList{};
    // 120 lines of the problem description take three pages; sheet 4 follows on the fourth.
    QTest::newRow("continued sheet") << 1 << 7 << QStringList{"memProblembeschreibung=long", four}
                                     << QStringList{"1:Seite 1 von 4", "2:Seite 2 von 4", "3:Seite 3 von 4",
                                                    "4:Seite 4 von 4"};
}

void TestPrintJob::numbering()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, pages);

    Inquiry form;
    FieldRules(form).ResetFields();
    // "name=long" stands for 120 numbered lines.
    for (QString& entry : entries) {
        if (entry.endsWith(QLatin1String("=long"))) {
            entry.replace(entry.size() - 4, 4, numberedLines(120));
        }
    }
    fillFields(form, entries);

    RecordingDevice device(a4At254(), 20, 40);
    QCOMPARE(printInquiry(device, form, SheetRange{from, to}, fixedClock), int(pages.size()));
    QCOMPARE(pageTexts(device), pages);
    // No page is left empty, none follows the last sheet, and the document is begun and ended once; with nothing
    // to print, no document is begun at all.
    if (pages.isEmpty()) {
        QVERIFY(device.calls().isEmpty());
        return;
    }
    QCOMPARE(device.pages(), int(pages.size()));
    QCOMPARE(device.calls().first().kind, DeviceCall::BeginDoc);
    QCOMPARE(device.calls().last().kind, DeviceCall::EndDoc);
}

void TestPrintJob::insetTopSwitch()
{
    // The top inset belongs to the sheet: sheet 1 is laid out with 20 (a one-line box is 70 high) whatever else is
    // printed, so that both passes lay it out alike; sheet 2 with 10 (60).
    Inquiry form;
    FieldRules(form).ResetFields();
    fillFields(form, {QStringLiteral("edStammInstitution=Klinikum"), QStringLiteral("memProblembeschreibung=Problem")});

    const auto institutionBoxHeight = [&form](SheetRange range) {
        RecordingDevice device(a4At254(), 20, 40);
        printInquiry(device, form, range, fixedClock);
        for (const DeviceCall& call : device.drawings()) {
            if (call.kind == DeviceCall::Polyline) {
                return call.points.at(2).y() - call.points.at(0).y();
            }
        }
        return 0;
    };
    QCOMPARE(institutionBoxHeight({1, 1}), 70);
    QCOMPARE(institutionBoxHeight({1, 2}), 70);
    QCOMPARE(institutionBoxHeight({2, 2}), 60);
}

void TestPrintJob::errorEndsDocument()
{
    Inquiry form;
    FieldRules(form).ResetFields();
    fillFields(form, {QStringLiteral("memProblembeschreibung=P"), QStringLiteral("memLoesungsansatz=L")});
    RecordingDevice device(a4At254(), 20, 40);
    device.setFailingPage(2);
    QVERIFY_THROWS_EXCEPTION(LumoraError, printInquiry(device, form, SheetRange{1, 7}, fixedClock));
    QCOMPARE(device.calls().last().kind, DeviceCall::EndDoc);
    QCOMPARE(device.pages(), 1);
}

void TestPrintJob::progressNamesEveryPage()
{
    // The counting pass goes forward without a count; the drawing pass names every page once, in order, with the
    // count, and its first report comes before the page is drawn.
    Inquiry form;
    FieldRules(form).ResetFields();
    fillInquiry(form);
    RecordingDevice device(a4At254(), 20, 40);
    QList<QPair<int, int>> reports;
    QList<int> drawnBefore;
    const int pages = printInquiry(device, form, SheetRange{1, 7}, fixedClock, [&](int pageNo, int pageCount) {
        reports.append({pageNo, pageCount});
        drawnBefore.append(int(device.drawings().size()));
        return true;
    });
    QVERIFY(pages > 3);
    const qsizetype counting = reports.indexOf(QPair<int, int>{1, pages});
    QVERIFY(counting > 0);
    for (qsizetype i = 0; i < counting; ++i) {
        QCOMPARE(reports.at(i).second, 0);
        QVERIFY(reports.at(i).first <= pages);
        QVERIFY(i == 0 || reports.at(i).first >= reports.at(i - 1).first);
    }
    QList<QPair<int, int>> expected;
    for (int page = 1; page <= pages; ++page) {
        expected.append({page, pages});
    }
    QCOMPARE(reports.mid(counting), expected);
    QCOMPARE(drawnBefore.at(counting), 0);
}

void TestPrintJob::cancelAbortsDocument_data()
{
    QTest::addColumn<bool>("whileDrawing");
    QTest::newRow("while counting") << false;
    QTest::newRow("while drawing") << true;
}

// A cancelled job is aborted, never ended: a printer must not take it for a finished one. Cancelled before
// anything is drawn, no document is begun.
void TestPrintJob::cancelAbortsDocument()
{
    QFETCH(bool, whileDrawing);
    Inquiry form;
    FieldRules(form).ResetFields();
    fillInquiry(form);
    RecordingDevice device(a4At254(), 20, 40);
    const auto progress = [whileDrawing](int pageNo, int pageCount) {
        return !(pageNo == 2 && (pageCount > 0) == whileDrawing);
    };
    QVERIFY_THROWS_EXCEPTION(PrintCancelled, printInquiry(device, form, SheetRange{1, 7}, fixedClock, progress));
    if (!whileDrawing) {
        QVERIFY(device.calls().isEmpty());
        return;
    }
    QCOMPARE(device.calls().first().kind, DeviceCall::BeginDoc);
    QCOMPARE(device.calls().last().kind, DeviceCall::AbortDoc);
    // Nothing is drawn on the page that was cancelled.
    for (const DeviceCall& call : device.drawings()) {
        QVERIFY(call.page < 2);
    }
    for (const DeviceCall& call : device.calls()) {
        QVERIFY(call.kind != DeviceCall::EndDoc);
    }
}

void TestPrintJob::cancelledPdfKeepsEarlierFile()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("anfrage.pdf"));
    {
        QFile earlier(file);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("frueher");
    }
    Inquiry form;
    FieldRules(form).ResetFields();
    fillInquiry(form);
    int reports = 0;
    QVERIFY_THROWS_EXCEPTION(PrintCancelled,
                             exportPdf(form, file, SheetRange{1, 7}, fixedClock, a4PdfOptions(),
                                       [&reports](int, int pageCount) { return !(pageCount > 0 && ++reports == 3); }));
    QFile kept(file);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("frueher"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("anfrage.pdf")});

    // Without an earlier file, none is left behind.
    const QString fresh = dir.filePath(QStringLiteral("neu.pdf"));
    QVERIFY_THROWS_EXCEPTION(PrintCancelled, exportPdf(form, fresh, SheetRange{1, 7}, fixedClock, a4PdfOptions(),
                                                       [](int, int pageCount) { return pageCount == 0; }));
    QVERIFY(!QFile::exists(fresh));
}

// The printer path: the job is held back until it is whole, so that a cancelled one never reaches the printer.
void TestPrintJob::cancelledCopiesReachNoTarget()
{
    Inquiry form;
    FieldRules(form).ResetFields();
    fillInquiry(form);
    RecordingDevice printer(a4At254(), 20, 40);
    CopiesDevice whole(printer, 1, true);
    QVERIFY_THROWS_EXCEPTION(PrintCancelled,
                             printInquiry(whole, form, SheetRange{1, 7}, fixedClock,
                                          [](int pageNo, int pageCount) { return !(pageCount > 0 && pageNo == 3); }));
    QVERIFY(printer.calls().isEmpty());

    // Not cancelled, the printer gets the whole job.
    RecordingDevice direct(a4At254(), 20, 40);
    const int pages = printInquiry(direct, form, SheetRange{1, 7}, fixedClock);
    CopiesDevice held(printer, 1, true);
    QCOMPARE(printInquiry(held, form, SheetRange{1, 7}, fixedClock, [](int, int) { return true; }), pages);
    QCOMPARE(printer.texts(), direct.texts());
}

void TestPrintJob::overflowEndsDocument()
{
    // A resolution so high that the page frame's positions, laid out at 600 dpi, overflow in device pixels.
    RecordingDevice device(PageMetrics{2'000'000'000, 2'000'000'000, 100'000, 100'000, 0, 0}, 20, 40);
    Inquiry form;
    FieldRules(form).ResetFields();
    fillFields(form, {QStringLiteral("memProblembeschreibung=P")});
    try {
        printInquiry(device, form, SheetRange{2, 2}, fixedClock);
        QFAIL("the overflow must reach the caller");
    } catch (const LumoraError& error) {
        QCOMPARE(error.message(), QStringLiteral("Integer-Überlauf"));
    }
    QVERIFY(device.calls().isEmpty() || device.calls().last().kind == DeviceCall::EndDoc);
}

void TestPrintJob::range_data()
{
    QTest::addColumn<int>("printRange");
    QTest::addColumn<int>("fromPage");
    QTest::addColumn<int>("toPage");
    QTest::addColumn<int>("currentIndex");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");

    QTest::newRow("all") << int(QPrinter::AllPages) << 0 << 0 << 3 << 1 << 7;
    QTest::newRow("pages") << int(QPrinter::PageRange) << 2 << 4 << 3 << 2 << 4;
    QTest::newRow("selection") << int(QPrinter::Selection) << 0 << 0 << 5 << 5 << 5;
    QTest::newRow("instructions selected") << int(QPrinter::Selection) << 0 << 0 << 0 << 0 << 0;
}

void TestPrintJob::range()
{
    QFETCH(int, printRange);
    QFETCH(int, fromPage);
    QFETCH(int, toPage);
    QFETCH(int, currentIndex);
    QFETCH(int, from);
    QFETCH(int, to);

    QPrinter printer;
    printer.setPrintRange(QPrinter::PrintRange(printRange));
    printer.setFromTo(fromPage, toPage);
    const SheetRange range = sheetRange(printer, currentIndex);
    QCOMPARE(range.from, from);
    QCOMPARE(range.to, to);
}

void TestPrintJob::arialIsLiberationSans()
{
    ensurePrintFonts();
    // Arial itself where the system has it (Windows), else the font with its metrics.
    const QString family = QFontInfo(QFont(QStringLiteral("Arial"))).family();
    QVERIFY2(family == QLatin1String("Liberation Sans") || family == QLatin1String("Arial"), qPrintable(family));
}

void TestPrintJob::textWidthsOfTheFontEngine()
{
    // The canvas adds up the advances of the characters; that must be what the font engine gives for the whole
    // text, for every character an inquiry can hold, alone and in company.
    QString characters;
    for (char16_t c = 0x20; c < 0x7f; ++c) {
        characters += QChar(c);
    }
    for (char16_t c = 0xa0; c <= 0xff; ++c) {
        characters += QChar(c);
    }
    characters += QStringLiteral("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ");
    const QStringList texts{characters, QStringLiteral("Straße Köln, Größe: 12 € – „Wald“ ffi office AV To Yes"),
                            QStringLiteral("a\tb c\r\nd"), QStringLiteral("Silben\u00adtrennung"),
                            QStringLiteral("Emoji 😀 und e\u0301")};

    QPrinter printer(QPrinter::HighResolution);
    setUpPdfPrinter(printer, QStringLiteral("unused.pdf"));
    QtPrintDevice device(printer);
    Canvas& canvas = device.canvas();
    for (const FontDef& entry : {FontDef{QStringLiteral("Arial"), 8, true}, FontDef{QStringLiteral("Arial"), 10, false},
                                 FontDef{QStringLiteral("Arial"), 12, true}}) {
        canvas.setFont(entry);
        QFont font(entry.name);
        font.setPointSize(entry.size);
        font.setBold(entry.bold);
        font.setKerning(false);
        font.setHintingPreference(QFont::PreferNoHinting);
        const QFontMetrics metrics(font, &printer);
        for (const QChar c : characters) {
            QCOMPARE(canvas.textWidth(QString(c)), metrics.horizontalAdvance(QString(c)));
        }
        for (const QString& text : texts) {
            QCOMPARE(canvas.textWidth(text), metrics.horizontalAdvance(text));
        }
        QCOMPARE(canvas.textWidth(QString()), 0);
        QCOMPARE(canvas.textHeight(QStringLiteral("(")), metrics.height());
    }
}

void TestPrintJob::widthsAreTheFontsOwn()
{
    // Lines break where the font's own widths say, not where a system's font engine rounds them to its pixels:
    // the printout breaks its lines in the same places on Windows as on Linux. The widths are those of
    // Arial's design (which its stand-in shares), measured on Linux, whose font engine does not round them.
    const QString text = QStringLiteral("< hier fehlt noch Ihre Pflichteingabe > Straße Köln, Größe: 12 € – „Wald“");
    QPrinter printer(QPrinter::HighResolution);
    setUpPdfPrinter(printer, QStringLiteral("unused.pdf"));
    QtPrintDevice device(printer);
    Canvas& canvas = device.canvas();
    canvas.setFont(FontDef{QStringLiteral("Arial"), 10, false});
    QCOMPARE(canvas.textWidth(text), 2661);
    canvas.setFont(FontDef{QStringLiteral("Arial"), 8, true});
    QCOMPARE(canvas.textWidth(text), 2297);
}

void TestPrintJob::pdfOfFilledInquiry()
{
    Inquiry form;
    FieldRules(form).ResetFields();
    fillInquiry(form);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("anfrage.pdf"));
    const int pages = exportPdf(form, file, SheetRange{1, 7}, fixedClock);

    // Qt's A4 at 600 dpi is 4958 pixels wide (595 pt): a printable width of 2015.
    QPrinter printer(QPrinter::HighResolution);
    setUpPdfPrinter(printer, file);
    const PageMetrics metrics = QtPrintDevice(printer).metrics();
    QCOMPARE(metrics.pixelsPerInchX, 600);
    QCOMPARE(metrics.physicalOffsetX, 100);
    QCOMPARE(metrics.physicalOffsetY, 100);
    const int printableWidth = fromDevice(metrics.physicalWidth, 600) - 2 * fromDevice(100, 600);
    const double expectedRight = 12 + (printableWidth - 100) * 72 / 254.0;

    PdfText pdf;
    QVERIFY(pdf.load(file));
    QCOMPARE(pdf.numPages(), pages);
    // Sheet 1, sheet 2 over three pages, then one page each for sheets 3 to 7.
    QCOMPARE(pages, 9);

    const QStringList titles{"1. Stammformblatt",
                             "2. Problembeschreibung",
                             "2. Problembeschreibung Fortsetzung",
                             "2. Problembeschreibung Fortsetzung",
                             "3. Lösungsansatz",
                             "4. Alternative Lösung",
                             "5. Hintergrund",
                             "6. Relevanz",
                             "7. Dokumente"};
    for (int i = 0; i < pages; ++i) {
        QVERIFY(std::abs(pdf.pageSize(i).width() - 595.3) < 1);
        QVERIFY(std::abs(pdf.pageSize(i).height() - 841.9) < 1);
        const QString text = pdf.text(i);
        QVERIFY2(text.contains(titles[i]), qPrintable(text.left(200)));
        QVERIFY(text.contains(QStringLiteral("gedruckt am: ")));
        QVERIFY(text.contains(QStringLiteral("Anfrage von Eva Muster; Klinikum Nord")));

        // The page text ends 10 mm inside the printable width, which is counted from the printable area's left
        // edge, 100 pixels (12 pt) in from the paper's.
        const QList<QRectF> found = pdf.search(i, QStringLiteral("Seite %1 von %2").arg(i + 1).arg(pages));
        QCOMPARE(found.size(), 1);
        QVERIFY2(
            std::abs(found.first().right() - expectedRight) < 0.5,
            qPrintable(QStringLiteral("right edge %1, expected %2").arg(found.first().right()).arg(expectedRight)));
    }
    QVERIFY(pdf.text(1).contains(QStringLiteral("Absatz 1:")));
    QVERIFY(pdf.text(3).contains(QStringLiteral("Absatz 60:")));

    // Arial where the system has it, its metric twin elsewhere.
    const QString fonts = pdf.fontNames().join(u' ');
    QVERIFY2(fonts.contains(QStringLiteral("LiberationSans")) || fonts.contains(QStringLiteral("Arial")),
             qPrintable(fonts));
}

void TestPrintJob::pdfCannotBeWritten()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("fehlt/anfrage.pdf"));
    Inquiry form;
    FieldRules(form).ResetFields();
    fillFields(form, {QStringLiteral("memProblembeschreibung=P")});
    try {
        exportPdf(form, file, SheetRange{1, 7}, fixedClock);
        QFAIL("a PDF that cannot be written must raise");
    } catch (const LumoraError& error) {
        QVERIFY2(error.message().contains(QDir::toNativeSeparators(file)), qPrintable(error.message()));
    }
}

LUMORA_GUI_TEST_MAIN(TestPrintJob)
#include "tst_printjob.moc"
