#include "PdfText.h"

#include <QDir>
#include <QFile>
#include <QProcess>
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

private:
    static int run(const QStringList& arguments, QString* err = nullptr);
};

int TestPrintTool::run(const QStringList& arguments, QString* err)
{
    QProcess process;
    process.start(QStringLiteral(LUMORA_TOOL), arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    if (err)
        *err = QString::fromUtf8(process.readAllStandardError());
    return process.exitCode();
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
    QCOMPARE(run(QStringList{"pdf", LUMORA_FIXTURES "/inquiry/full.xml", out} + options), 0);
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

    const QString full = QStringLiteral(LUMORA_FIXTURES "/inquiry/full.xml");
    QTest::newRow("missing output") << QStringList{"pdf", full} << 64;
    QTest::newRow("sheet 0") << QStringList{"pdf", full, "OUT", "--sheets", "0"} << 64;
    QTest::newRow("reversed range") << QStringList{"pdf", full, "OUT", "--sheets", "4-2"} << 64;
    QTest::newRow("no value") << QStringList{"pdf", full, "OUT", "--sheets"} << 64;
    QTest::newRow("unknown option") << QStringList{"pdf", full, "OUT", "--farbe"} << 64;
    QTest::newRow("foreign format") << QStringList{"pdf", LUMORA_FIXTURES "/check/foreign-root.xml", "OUT"} << 1;
    QTest::newRow("not readable") << QStringList{"pdf", LUMORA_FIXTURES "/fehlt.xml", "OUT"} << 2;
    QTest::newRow("not writable") << QStringList{"pdf", full, "fehlt/OUT"} << 2;
}

void TestPrintTool::failures()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);

    // No PDF is left behind by a run that failed.
    QTemporaryDir dir;
    for (QString& argument : arguments) {
        if (argument.endsWith(u"OUT"))
            argument = dir.filePath(argument);
    }
    QString err;
    QCOMPARE(run(arguments, &err), status);
    QVERIFY(!err.isEmpty());
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("OUT"))));
}

void TestPrintTool::outputIsTheInput_data()
{
    QTest::addColumn<QString>("output"); // spelt from the temporary folder

    QTest::newRow("same name") << "anfrage.xml";
    QTest::newRow("other spelling") << "unter/../anfrage.xml";
    QTest::newRow("through a symlink") << "verweis.xml";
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

    QString err;
    QCOMPARE(run({"pdf", input, dir.filePath(output)}, &err), 64);
    QVERIFY2(err.contains(QStringLiteral("ist die Anfragedatei selbst")), qPrintable(err));
    QVERIFY(original.open(QIODevice::ReadOnly));
    QCOMPARE(original.readAll(), before);
}

void TestPrintTool::nothingToPrint()
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("leer.pdf"));
    QString err;
    QCOMPARE(run({"pdf", LUMORA_FIXTURES "/inquiry/empty.xml", out}, &err), 1);
    QCOMPARE(err.trimmed(), QStringLiteral("Es gibt nichts zu drucken."));
    QVERIFY(!QFile::exists(out));
    // A range without input is the same.
    QCOMPARE(run({"pdf", LUMORA_FIXTURES "/inquiry/empty.xml", out, "--sheets", "2-4"}, &err), 1);
    QVERIFY(!QFile::exists(out));
}

void TestPrintTool::pdfA()
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("archiv.pdf"));
    QCOMPARE(run({"pdf", LUMORA_FIXTURES "/inquiry/full.xml", out, "--pdfa"}), 0);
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
    QCOMPARE(run({"pdf", LUMORA_FIXTURES "/inquiry/full.xml", out}), 0);
    QFile earlier(out);
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    const QByteArray before = earlier.readAll();
    earlier.close();

    QProcess process;
    process.start(QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"), QStringLiteral("trap '' XFSZ; ulimit -f 16; exec \"$0\" \"$@\""),
                   QStringLiteral(LUMORA_TOOL), QStringLiteral("pdf"),
                   QStringLiteral(LUMORA_FIXTURES "/inquiry/full.xml"), out});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 2);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(err.contains(QStringLiteral("kann nicht geschrieben werden")), qPrintable(err));
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    QCOMPARE(earlier.readAll(), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"anfrage.pdf"});
#else
    QSKIP("needs ulimit");
#endif
}

QTEST_MAIN(TestPrintTool)
#include "tst_printtool.moc"
