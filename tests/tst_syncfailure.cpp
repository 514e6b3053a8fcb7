#include "FailingSync.h"
#include "InquiryTestSupport.h"
#include "ScriptedPrompts.h"
#include "SyncFailingDisk.h"
#include "ToolRun.h"

#include "app/RecoveryStore.h"
#include "app/uFrmLumora.h"
#include "core/LumoraError.h"
#include "file/InquiryWriter.h"
#include "form/AnfrageNotebook.h"
#include "form/FieldAccess.h"
#include "inquiry/FieldRules.h"
#include "inquiry/Inquiry.h"
#include "print/PdfExport.h"
#include "spell/SpellChecker.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// Storage that takes every write and fails only when the data is synced to the disk: no save may report success
// then, nor replace the earlier file, nor leave a file of its own behind.
class TestSyncFailure : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void writersKeepTheEarlierFile_data();
    void writersKeepTheEarlierFile();
    void recoveryCopyKeepsItsName();
    void wordListKeepsItsWords();
    void windowStaysModified();
    void thinDiskKeepsTheEarlierFiles();

private:
    static QByteArray readFile(const QString& path);
    static QStringList entries(const QTemporaryDir& dir);
};

namespace {

const QString syncFailed = QStringLiteral(
    "Die Daten konnten nicht auf den Datenträger geschrieben werden: Der Datenträger meldet einen Ein-/Ausgabefehler.");

} // namespace

void TestSyncFailure::initTestCase()
{
    if (!FailingSync::isAvailable()) {
        QSKIP("a sync that fails is made by standing in for the system's fdatasync, which only Linux allows here");
    }
}

QByteArray TestSyncFailure::readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList TestSyncFailure::entries(const QTemporaryDir& dir)
{
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

void TestSyncFailure::writersKeepTheEarlierFile_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QString>("message"); // %1: the file
    QTest::newRow("inquiry") << "inquiry"
                             << "Die Datei %1 kann nicht gespeichert werden:\n" + syncFailed;
    QTest::newRow("pdf") << "pdf"
                         << "Die Datei \"%1\" kann nicht geschrieben werden: " + syncFailed;
}

void TestSyncFailure::writersKeepTheEarlierFile()
{
    QFETCH(QString, writer);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("anfrage.") + (writer == QLatin1String("pdf") ? "pdf" : "xml"));
    {
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("die frühere Fassung\n");
    }
    const QStringList entriesBefore = entries(dir);
    Inquiry notebook;
    fillFullInquiry(notebook);

    QString error;
    try {
        const FailingSync failingSync;
        if (writer == QLatin1String("pdf")) {
            exportPdf(notebook, path, SheetRange{1, 7});
        } else {
            SaveInquiryFile(notebook, path);
        }
    } catch (const LumoraError& e) {
        error = e.message();
    }
    QCOMPARE(error, message.arg(QDir::toNativeSeparators(path)));
    QCOMPARE(readFile(path), QByteArray("die frühere Fassung\n"));
    QCOMPARE(entries(dir), entriesBefore);
}

// The recovery copy's name file is written through SaveFile: it keeps the name of the last copy that reached the
// disk.
void TestSyncFailure::recoveryCopyKeepsItsName()
{
    QTemporaryDir dir;
    RecoveryStore store(dir.path());
    Inquiry notebook;
    fillFullInquiry(notebook);
    QVERIFY(store.write(notebook, QStringLiteral("/ablage/erste.xml")));
    store.waitForWrites();
    const QString namePath = store.ownInquiryPath().chopped(4) + QStringLiteral(".name");
    const QByteArray copyBefore = readFile(store.ownInquiryPath());
    const QStringList entriesBefore = entries(dir);

    FieldRules(notebook).setText(Field::edStammOrt, QStringLiteral("Kassel"));
    {
        // The copy is written on the store's own thread, which fails in silence: the user goes on typing.
        const FailingSync failingSync;
        QVERIFY(store.write(notebook, QStringLiteral("/ablage/zweite.xml")));
        store.waitForWrites();
    }
    QCOMPARE(readFile(namePath), QByteArray("/ablage/erste.xml"));
    QCOMPARE(readFile(store.ownInquiryPath()), copyBefore);
    QCOMPARE(entries(dir), entriesBefore);
}

void TestSyncFailure::wordListKeepsItsWords()
{
    QTemporaryDir dir;
    const QString list = dir.filePath(QStringLiteral("woerterbuch.txt"));
    SpellChecker checker(QStringLiteral(LUMORA_FIXTURES "/spell/latin1"), list);
    QCOMPARE(checker.addToPersonalList(QStringLiteral("Lumorix")), std::nullopt);
    const QByteArray before = readFile(list);
    const QStringList entriesBefore = entries(dir);

    std::optional<QString> error;
    {
        const FailingSync failingSync;
        error = checker.addToPersonalList(QStringLiteral("Talvorix"));
    }
    QCOMPARE(error, QStringLiteral("Das Wort konnte nicht in das persönliche Wörterbuch %1 geschrieben werden:\n%2")
                        .arg(list, syncFailed));
    QCOMPARE(readFile(list), before);
    QCOMPARE(entries(dir), entriesBefore);
}

// The user is told, and the modified flag stays: closing the window still asks about the unsaved input.
void TestSyncFailure::windowStaysModified()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("anfrage.xml"));
    Inquiry earlier;
    FieldRules(earlier).ResetFields();
    SaveInquiryFile(earlier, path);
    const QByteArray before = readFile(path);

    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora"), path});
    fillFullInquiry(*window.pcAnfrage());
    QVERIFY(window.modified());
    prompts.errors.clear();
    {
        const FailingSync failingSync;
        window.findChild<QAction*>(QStringLiteral("Speichern1"))->trigger();
    }
    QCOMPARE(prompts.errors, QStringList{QStringLiteral("Die Datei %1 kann nicht gespeichert werden:\n%2")
                                             .arg(QDir::toNativeSeparators(path), syncFailed)});
    QVERIFY(window.modified());
    QCOMPARE(readFile(path), before);
    // Beside the inquiry only the lock the open window holds, no new file.
    QCOMPARE(entries(dir), (QStringList{QStringLiteral(".~lock.anfrage.xml#"), QStringLiteral("anfrage.xml")}));
}

// The same on a real disk of that kind, through lumora-tool: both saves say why they failed, and once the disk is
// mounted again the earlier files are there as they were.
void TestSyncFailure::thinDiskKeepsTheEarlierFiles()
{
    SyncFailingDisk disk;
    if (!disk.isUsable()) {
        QSKIP(qPrintable(disk.reason()));
    }
    const QString inquiry = disk.filePath(QStringLiteral("anfrage.xml"));
    const QString pdf = disk.filePath(QStringLiteral("anfrage.pdf"));
    const QByteArray earlierInquiry = "die frühere Fassung\n";
    const QByteArray earlierPdf = "%PDF-1.4 the earlier file\n";
    for (const auto& [path, bytes] : {std::pair{inquiry, earlierInquiry}, std::pair{pdf, earlierPdf}}) {
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write(bytes);
    }
    QVERIFY(disk.fillUp());

    const QString input = fixturePath(QStringLiteral("inquiry/full.xml"));
    const ToolRun normalize = runTool({QStringLiteral("normalize"), input, inquiry});
    const ToolRun printed = runTool({QStringLiteral("pdf"), input, pdf});
    QCOMPARE(normalize.status, 2);
    const QString syncFailedPrefix = syncFailed.section(QLatin1Char(':'), 0, 0) + QLatin1String(": ");
    QVERIFY2(normalize.err.startsWith(QStringLiteral("Die Datei %1 kann nicht gespeichert werden:\n").arg(inquiry) +
                                      syncFailedPrefix),
             qPrintable(normalize.err));
    QCOMPARE(printed.status, 2);
    QVERIFY2(printed.err.startsWith(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: ").arg(pdf) +
                                    syncFailedPrefix),
             qPrintable(printed.err));

    QVERIFY(disk.remount());
    QCOMPARE(readFile(inquiry), earlierInquiry);
    QCOMPARE(readFile(pdf), earlierPdf);
    QCOMPARE(QDir(QFileInfo(inquiry).path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral("anfrage.pdf"), QStringLiteral("anfrage.xml")}));
}

QTEST_MAIN(TestSyncFailure)
#include "tst_syncfailure.moc"
