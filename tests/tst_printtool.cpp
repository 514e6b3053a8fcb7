#include "PdfText.h"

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

QTEST_MAIN(TestPrintTool)
#include "tst_printtool.moc"
