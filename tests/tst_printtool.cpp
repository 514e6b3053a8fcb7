#include "GuiTestMain.h"
#include "InquiryTestSupport.h"
#include "PdfText.h"
#include "ToolRun.h"

#include "file/InquiryWriter.h"
#include "inquiry/FieldRules.h"
#include "inquiry/Inquiry.h"
#include "print/PdfExport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

// lumora-tool pdf: an inquiry file printed to a PDF file.
class TestPrintTool : public QObject
{
    Q_OBJECT

private slots:
    void sheets_data();
    void sheets();
    void failures_data();
    void failures();
    void outputIsTheInput_data();
    void outputIsTheInput();
    void nothingToPrint();
    void pdfA();
    void fullDiskKeepsEarlierPdf();
    void withoutThePrintModule();
    void sameTextAsTheWindow();
    void outDirPrintsEachFile();
    void outDirKeepsWhatIsThere();
    void outDirTwoHundredCopies();

private:
    static QStringList filesIn(const QString& folder);
};

QStringList TestPrintTool::filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

void TestPrintTool::sheets_data()
{
    // The full inquiry holds input on every sheet, each on one page.
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("titles");

    const QStringList all{"1. Stammformblatt",     "2. Problembeschreibung", "3. Lösungsansatz",
                          "4. Alternative Lösung", "5. Hintergrund",         "6. Relevanz",
                          "7. Dokumente"};
    QTest::newRow("default") << QStringList{} << all;
    QTest::newRow("all") << QStringList{"--sheets", "all"} << all;
    QTest::newRow("one sheet") << QStringList{"--sheets=7"} << QStringList{"7. Dokumente"};
    QTest::newRow("range") << QStringList{"--sheets", "2-4"} << all.mid(1, 3);
}

void TestPrintTool::sheets()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, titles);

    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("anfrage.pdf"));
    QCOMPARE(runTool(QStringList{"pdf", LUMORA_FIXTURES "/inquiry/full.xml", out} + options).status, 0);
    PdfText pdf;
    QVERIFY(pdf.load(out));
    QCOMPARE(pdf.numPages(), int(titles.size()));
    for (int i = 0; i < pdf.numPages(); ++i) {
        const QString text = pdf.text(i);
        QVERIFY2(text.contains(titles[i]), qPrintable(text.left(100)));
        QVERIFY(text.contains(QStringLiteral("Seite %1 von %2").arg(i + 1).arg(titles.size())));
    }
}

void TestPrintTool::failures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err"); // %1: the folder OUT lies in

    // A wrong call: its complaint, then the text of --help.
    const QString help = QString::fromUtf8(runTool({"--help"}).out);
    const auto wrong = [&help](const QString& complaint) { return "lumora-tool: " + complaint + "\n\n" + help; };
    const QString full = QStringLiteral(LUMORA_FIXTURES "/inquiry/full.xml");
    const QString sheets =
        QStringLiteral("--sheets erwartet all, ein Blatt N oder einen Bereich A-B der Blätter 1 bis 7, nicht \"%1\".");
    QTest::newRow("missing output") << QStringList{"pdf", full} << 64
                                    << wrong("pdf erwartet eine Anfragedatei und eine PDF-Datei.");
    QTest::newRow("sheet 0") << QStringList{"pdf", full, "OUT", "--sheets", "0"} << 64 << wrong(sheets.arg("0"));
    QTest::newRow("reversed range") << QStringList{"pdf", full, "OUT", "--sheets", "4-2"} << 64
                                    << wrong(sheets.arg("4-2"));
    QTest::newRow("value that looks like an option")
        << QStringList{"pdf", full, "OUT", "--sheets", "--pdfa"} << 64 << wrong(sheets.arg("--pdfa"));
    QTest::newRow("no value") << QStringList{"pdf", full, "OUT", "--sheets"} << 64
                              << wrong("--sheets erwartet einen Wert.");
    QTest::newRow("unknown option") << QStringList{"pdf", full, "OUT", "--farbe"} << 64
                                    << wrong("unbekannte Option \"--farbe\".");
    QTest::newRow("unknown option with a value")
        << QStringList{"pdf", full, "OUT", "--farbe=rot"} << 64 << wrong("unbekannte Option \"--farbe=rot\".");
    // A name with one dash is an option to the parser, as to most tools; "-" alone stays a name.
    QTest::newRow("one dash") << QStringList{"pdf", full, "-x", "OUT"} << 64 << wrong("unbekannte Option \"-x\".");
    QTest::newRow("value for a switch") << QStringList{"pdf", full, "OUT", "--pdfa=ja"} << 64
                                        << wrong("unbekannte Option \"--pdfa=ja\".");
    QTest::newRow("end of options") << QStringList{"pdf", "--", full, "OUT"} << 64
                                    << wrong("unbekannte Option \"--\".");
    QTest::newRow("foreign format") << QStringList{"pdf", LUMORA_FIXTURES "/check/foreign-root.xml", "OUT"} << 1
                                    << "Unbekanntes Dateiformat: Knoten ANFRAGE mit Version 1.0 erwartet\n";
    QTest::newRow("not readable") << QStringList{"pdf", LUMORA_FIXTURES "/fehlt.xml", "OUT"} << 2
                                  << "Die Datei " + QDir::toNativeSeparators(LUMORA_FIXTURES "/fehlt.xml") +
                                         " kann nicht gelesen werden:\n" + missingFileReason() + "\n";
    QTest::newRow("--out-dir without files") << QStringList{"pdf", "--out-dir", "OUT"} << 64
                                             << wrong("pdf --out-dir erwartet mindestens eine Anfragedatei.");
    QTest::newRow("--out-dir without a value")
        << QStringList{"pdf", full, "--out-dir"} << 64 << wrong("--out-dir erwartet einen Wert.");
    QTest::newRow("--out-dir into a missing folder")
        << QStringList{"pdf", "--out-dir", "fehlt/OUT", full} << 2
        << "Der Ordner %1" + QDir::toNativeSeparators("/fehlt/OUT") + " existiert nicht.\n";
    QTest::newRow("not writable") << QStringList{"pdf", full, "fehlt/OUT"} << 2
                                  << "Die Datei \"%1" + QDir::toNativeSeparators("/fehlt/OUT") +
                                         "\" kann nicht geschrieben werden: " + missingFolderReason() + "\n";
}

void TestPrintTool::failures()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, err);

    // No PDF is left behind by a run that failed.
    QTemporaryDir dir;
    for (QString& argument : arguments) {
        if (argument.endsWith(u"OUT")) {
            argument = dir.filePath(argument);
        }
    }
    const ToolRun run = runTool(arguments);
    QCOMPARE(run.status, status);
    QCOMPARE(run.err, QString(err).replace(QLatin1String("%1"), QDir::toNativeSeparators(dir.path())));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("OUT"))));
}

void TestPrintTool::outputIsTheInput_data()
{
    QTest::addColumn<QString>("output"); // spelt from the temporary folder

    QTest::newRow("same name") << "anfrage.xml";
    QTest::newRow("other spelling") << "unter/../anfrage.xml";
#ifdef Q_OS_WIN
    // Windows names are the same in every case; QFile::link makes a shortcut there, a file of its own that the file
    // system does not follow.
    QTest::newRow("other case") << "ANFRAGE.XML";
#else
    QTest::newRow("through a symlink") << "verweis.xml";
#endif
}

void TestPrintTool::outputIsTheInput()
{
    QFETCH(QString, output);
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("anfrage.xml"));
    QVERIFY(QFile::copy(QStringLiteral(LUMORA_FIXTURES "/inquiry/full.xml"), input));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("unter")));
    QVERIFY(QFile::link(input, dir.filePath(QStringLiteral("verweis.xml"))));
    QFile original(input);
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray before = original.readAll();
    original.close();

    const ToolRun run = runTool({"pdf", input, dir.filePath(output)});
    const QString& err = run.err;
    QCOMPARE(run.status, 64);
    QVERIFY2(err.contains(QStringLiteral("ist die Anfragedatei selbst")), qPrintable(err));
    QVERIFY(original.open(QIODevice::ReadOnly));
    QCOMPARE(original.readAll(), before);
}

void TestPrintTool::nothingToPrint()
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("leer.pdf"));
    const ToolRun run = runTool({"pdf", LUMORA_FIXTURES "/inquiry/empty.xml", out});
    QCOMPARE(run.status, 1);
    QCOMPARE(run.err.trimmed(), QStringLiteral("Es gibt nichts zu drucken."));
    QVERIFY(!QFile::exists(out));
    // A range without input is the same.
    QCOMPARE(runTool({"pdf", LUMORA_FIXTURES "/inquiry/empty.xml", out, "--sheets", "2-4"}).status, 1);
    QVERIFY(!QFile::exists(out));
}

void TestPrintTool::pdfA()
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("archiv.pdf"));
    QCOMPARE(runTool({"pdf", LUMORA_FIXTURES "/inquiry/full.xml", out, "--pdfa"}).status, 0);
    PdfText pdf;
    QVERIFY(pdf.load(out));
    QVERIFY(pdf.metadata().contains(QStringLiteral("pdfaid:part=\"1\"")));
    QVERIFY(pdf.metadata().contains(QStringLiteral("pdfaid:conformance=\"B\"")));
    QCOMPARE(pdf.info("Creator"), QStringLiteral("Lumora"));
    QVERIFY(pdf.info("Title").startsWith(QStringLiteral("Anfrage von ")));
}

void TestPrintTool::fullDiskKeepsEarlierPdf()
{
#ifdef Q_OS_UNIX
    // The tool runs with a limit on the size of the files it writes: the disk is full after a few KiB.
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("anfrage.pdf"));
    QCOMPARE(runTool({"pdf", LUMORA_FIXTURES "/inquiry/full.xml", out}).status, 0);
    QFile earlier(out);
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    const QByteArray before = earlier.readAll();
    earlier.close();

    const ToolRun failed = runTool({QStringLiteral("pdf"), QStringLiteral(LUMORA_FIXTURES "/inquiry/full.xml"), out},
                                   {QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                                    QStringLiteral("trap '' XFSZ; ulimit -f 16; exec \"$0\" \"$@\"")});
    QCOMPARE(failed.status, 2);
    const QString& err = failed.err;
    QVERIFY2(err.contains(QStringLiteral("kann nicht geschrieben werden")), qPrintable(err));
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    QCOMPARE(earlier.readAll(), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"anfrage.pdf"});
#else
    QSKIP("needs ulimit");
#endif
}

void TestPrintTool::sameTextAsTheWindow()
{
    // The window prints its PDF files at its printer's 1200 dpi, the tool at 600: both lay the inquiry out at one
    // resolution, so every page holds the same text. Lines of every length meet the edge of their box somewhere.
    Inquiry form;
    FieldRules(form).ResetFields();
    FieldRules(form).setText(Field::edStammInstitution, QStringLiteral("Klinikum Nord"));
    // Paragraphs of words of every length, the same every time: many thousand lines, some of which end a hair's
    // breadth from the edge of their box at one resolution or the other.
    QRandomGenerator random(4711);
    const QString letters = QStringLiteral("eeeeennnniiiisssrrraaattdhulcgmobwfkzpvjyxqäöüß");
    QString text;
    while (text.size() < 60000) {
        const int words = int(random.bounded(1, 80));
        for (int w = 0; w < words; ++w) {
            const int length = int(random.bounded(2, 13));
            for (int c = 0; c < length; ++c) {
                text += letters[random.bounded(int(letters.size()))];
            }
            text += w + 1 < words ? QStringLiteral(" ") : QStringLiteral("\r\n");
        }
    }
    FieldRules(form).setText(Field::memProblembeschreibung, text);
    QTemporaryDir dir;
    const QString inquiry = dir.filePath(QStringLiteral("anfrage.xml"));
    SaveInquiryFile(form, inquiry);
    const QString tool = dir.filePath(QStringLiteral("tool.pdf"));
    QCOMPARE(runTool(QStringList{"pdf", inquiry, tool}).status, 0);
    const QString window = dir.filePath(QStringLiteral("window.pdf"));
    PdfOptions options = a4PdfOptions();
    options.resolution = 1200;
    exportPdf(form, window, SheetRange{1, 7}, systemClock(), options);

    PdfText fromTool;
    PdfText fromWindow;
    QVERIFY(fromTool.load(tool));
    QVERIFY(fromWindow.load(window));
    QVERIFY(fromTool.numPages() > 10);
    QCOMPARE(fromWindow.numPages(), fromTool.numPages());
    // The date line aside, which each program writes in its own locale.
    const auto lines = [](const PdfText& pdf, int page) {
        QStringList result = pdf.text(page).split(u'\n');
        result.removeIf([](const QString& line) { return line.startsWith(QStringLiteral("gedruckt am:")); });
        return result;
    };
    for (int page = 0; page < fromTool.numPages(); ++page) {
        QCOMPARE(lines(fromWindow, page), lines(fromTool, page));
    }
}

// Each file to a PDF named after it, in one call: what was written on stdout, what was not and why on stderr under
// the file's name, and the worst status of them all.
void TestPrintTool::outDirPrintsEachFile()
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("pdf"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("pdf")));
    const QString full = QStringLiteral(LUMORA_FIXTURES "/inquiry/full.xml");
    const QString dotted = dir.filePath(QStringLiteral("anfrage.2024.xml"));
    QVERIFY(QFile::copy(full, dotted));
    const QString empty = QStringLiteral(LUMORA_FIXTURES "/inquiry/empty.xml");
    const QString foreign = QStringLiteral(LUMORA_FIXTURES "/check/foreign-root.xml");
    const QString missing = QStringLiteral(LUMORA_FIXTURES "/fehlt.xml");

    const ToolRun run =
        runTool({"pdf", "--sheets", "1-2", full, empty, foreign, missing, dotted, "--out-dir", out, "--pdfa"});
    QCOMPARE(run.status, 2);
    const auto native = [](const QString& path) { return QDir::toNativeSeparators(path); };
    QCOMPARE(QString::fromUtf8(run.out), "PDF gespeichert: " + native(out + "/full.pdf") +
                                             "\nPDF gespeichert: " + native(out + "/anfrage.2024.pdf") + "\n");
    QCOMPARE(run.err, native(empty) + ": Es gibt nichts zu drucken.\n" + native(foreign) +
                          ": Unbekanntes Dateiformat: Knoten ANFRAGE mit Version 1.0 erwartet\n" + native(missing) +
                          ": Die Datei " + native(missing) + " kann nicht gelesen werden:\n" + missingFileReason() +
                          "\n");
    QCOMPARE(filesIn(out), (QStringList{"anfrage.2024.pdf", "full.pdf"}));
    // The options hold for every file.
    for (const QString& name : filesIn(out)) {
        PdfText pdf;
        QVERIFY(pdf.load(QDir(out).filePath(name)));
        QCOMPARE(pdf.numPages(), 2);
        QVERIFY(pdf.metadata().contains(QStringLiteral("pdfaid:part=\"1\"")));
    }
    // Findings alone give 1, and nothing on stdout.
    const ToolRun findings = runTool({"pdf", "--out-dir", out, empty, foreign});
    QCOMPARE(findings.status, 1);
    QCOMPARE(findings.out, QByteArray());
}

// A PDF file that is there stays unless --overwrite is given; and one call never prints two inquiries of the same
// name over each other, even with it.
void TestPrintTool::outDirKeepsWhatIsThere()
{
    QTemporaryDir dir;
    const QString full = QStringLiteral(LUMORA_FIXTURES "/inquiry/full.xml");
    const QString earlier = dir.filePath(QStringLiteral("full.pdf"));
    QFile file(earlier);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("der Ausdruck von gestern");
    file.close();

    const ToolRun kept = runTool({"pdf", "--out-dir", dir.path(), full});
    QCOMPARE(kept.status, 2);
    QCOMPARE(kept.out, QByteArray());
    QCOMPARE(kept.err, QDir::toNativeSeparators(full) + ": Die PDF-Datei " + QDir::toNativeSeparators(earlier) +
                           " gibt es schon; sie bleibt, wie sie ist (--overwrite ersetzt sie).\n");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("der Ausdruck von gestern"));
    file.close();

    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("b")));
    const QString sameName = dir.filePath(QStringLiteral("b/full.xml"));
    QVERIFY(QFile::copy(full, sameName));
    const ToolRun replaced = runTool({"pdf", "--overwrite", "--out-dir", dir.path(), full, sameName});
    QCOMPARE(replaced.status, 2);
    QCOMPARE(QString::fromUtf8(replaced.out), "PDF gespeichert: " + QDir::toNativeSeparators(earlier) + "\n");
    QCOMPARE(replaced.err, QDir::toNativeSeparators(sameName) + ": Die PDF-Datei " + QDir::toNativeSeparators(earlier) +
                               " wurde in diesem Aufruf schon aus " + QDir::toNativeSeparators(full) +
                               " gedruckt; diese Datei wird nicht gedruckt.\n");
    PdfText pdf;
    QVERIFY(pdf.load(earlier));
    QCOMPARE(pdf.numPages(), 7);
}

// Many files in one call, as a script hands them over ("*.xml"); how long it takes against one call per file is
// measured by hand, not here.
void TestPrintTool::outDirTwoHundredCopies()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("pdf")));
    QStringList arguments{"pdf", "--out-dir", dir.filePath(QStringLiteral("pdf"))};
    QStringList expected;
    for (int i = 1; i <= 200; ++i) {
        const QString name = QStringLiteral("anfrage-%1").arg(i, 3, 10, QLatin1Char('0'));
        arguments << dir.filePath(name + QStringLiteral(".xml"));
        QVERIFY(QFile::copy(QStringLiteral(LUMORA_FIXTURES "/inquiry/full.xml"), arguments.back()));
        expected << name + QStringLiteral(".pdf");
    }
    const ToolRun run = runTool(arguments);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out.count('\n'), 200);
    QCOMPARE(filesIn(dir.filePath(QStringLiteral("pdf"))), expected);
}

LUMORA_GUI_TEST_MAIN(TestPrintTool)
// The tool copied alone into a folder: reading needs no more than Qt Core, not even a platform plugin, while
// printing says that its module is missing and writes nothing.
void TestPrintTool::withoutThePrintModule()
{
    QTemporaryDir dir;
    const QString tool = dir.filePath(QFileInfo(QStringLiteral(LUMORA_TOOL)).fileName());
    QVERIFY(QFile::copy(QStringLiteral(LUMORA_TOOL), tool));
    const auto run = [&tool](const QStringList& arguments) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("nosuchplatform"));
        process.setProcessEnvironment(environment);
        process.start(tool, arguments);
        process.waitForFinished(60000);
        return ToolRun{process.exitCode(), process.readAllStandardOutput(),
                       QString::fromUtf8(process.readAllStandardError())};
    };
    const QString full = QStringLiteral(LUMORA_FIXTURES "/inquiry/full.xml");
    const ToolRun json = run({QStringLiteral("json"), full});
    QCOMPARE(json.status, 0);
    QCOMPARE(json.out, runTool({QStringLiteral("json"), full}).out);

    const QString out = dir.filePath(QStringLiteral("anfrage.pdf"));
    const ToolRun pdf = run({QStringLiteral("pdf"), full, out});
    QCOMPARE(pdf.status, 2);
    QVERIFY2(pdf.err.startsWith(QStringLiteral("lumora-tool: ")) && pdf.err.contains(QStringLiteral("lumora-tool-pdf")),
             qPrintable(pdf.err));
    QVERIFY(!QFile::exists(out));
}

#include "tst_printtool.moc"
