#include "InquiryTestSupport.h"
#include "ScriptedPrompts.h"
#include "ScriptedSaveSeam.h"
#include "ToolRun.h"

#include "app/RecoveryStore.h"
#include "app/uFrmLumora.h"
#include "core/DiskSync.h"
#include "core/LumoraError.h"
#include "core/SaveFile.h"
#include "file/InquiryWriter.h"
#include "form/AnfrageNotebook.h"
#include "inquiry/FieldRules.h"
#include "inquiry/Inquiry.h"
#include "print/PdfExport.h"
#include "spell/PersonalWordList.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

#ifdef Q_OS_LINUX
#include <sys/mount.h>
#include <unistd.h>
#endif

Q_DECLARE_METATYPE(SaveStep)

// Every writer of whole files goes through SaveFile, and every step of it can fail: the write, the flush, the sync,
// the close and the rename are failed through the save seam on every platform, on the paths that users run (the
// window's Save and lumora-tool normalize share SaveInquiryFile; the PDF writer; the recovery copy; the appended
// word list). A failure never replaces the earlier file nor leaves a file of its own.
class TestSaveFile : public QObject
{
    Q_OBJECT

private slots:
    void failingStepKeepsTheEarlierFile_data();
    void failingStepKeepsTheEarlierFile();
    void folderThatCannotBeSynced_data();
    void folderThatCannotBeSynced();
    void recoveryCopyKeepsTheEarlierOne_data();
    void recoveryCopyKeepsTheEarlierOne();
    void appendKeepsTheEarlierBytes_data();
    void appendKeepsTheEarlierBytes();
    void wordListKeepsItsWordsWhenTheCloseFails();
    void utf16WordListEndingMidUnitIsRefused();
    void leftoversOfKilledSavesGo_data();
    void leftoversOfKilledSavesGo();
    void fileMountedOnItsOwn_data();
    void fileMountedOnItsOwn();
    void closeFailingOnAFuseMount();

private:
    static QByteArray readFile(const QString& path);
    static void writeFile(const QString& path, const QByteArray& bytes);
    static QStringList entries(const QString& folder);
};

namespace {

const QByteArray Earlier = "die frühere Fassung\n";

// The message of a writer's failure for path and the system's reason.
QString messageOf(const QString& writer, const QString& path, const QString& reason)
{
    const QString name = QDir::toNativeSeparators(path);
    return writer == QLatin1String("pdf")
               ? QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2").arg(name, reason)
               : QStringLiteral("Die Datei %1 kann nicht gespeichert werden:\n%2").arg(name, reason);
}

// Writes the full inquiry through writer ("inquiry" or "pdf") to path; the failure's message, or "".
QString save(const QString& writer, const QString& path, const InPlaceConsent& consent = {})
{
    Inquiry inquiry;
    fillFullInquiry(inquiry);
    try {
        if (writer == QLatin1String("pdf")) {
            exportPdf(inquiry, path, SheetRange{1, 1});
        } else {
            SaveInquiryFile(inquiry, path, consent);
        }
    } catch (const LumoraError& error) {
        return error.message();
    }
    return QString();
}

QByteArray fullInquiryXml()
{
    Inquiry inquiry;
    fillFullInquiry(inquiry);
    return inquiryXml(inquiry);
}

} // namespace

QByteArray TestSaveFile::readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestSaveFile::writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QStringList TestSaveFile::entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

void TestSaveFile::failingStepKeepsTheEarlierFile_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<SaveStep>("step");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("atSync"); // the message is that of a sync that failed

    for (const char* writer : {"inquiry", "pdf"}) {
        QTest::addRow("%s, write", writer) << writer << SaveStep::Write << EIO << false;
        QTest::addRow("%s, write onto a full disk", writer) << writer << SaveStep::Write << ENOSPC << false;
        QTest::addRow("%s, flush", writer) << writer << SaveStep::Flush << ENOSPC << false;
        QTest::addRow("%s, sync", writer) << writer << SaveStep::Sync << EIO << true;
        QTest::addRow("%s, close", writer) << writer << SaveStep::Close << EIO << false;
#ifdef EDQUOT
        QTest::addRow("%s, close over the quota", writer) << writer << SaveStep::Close << EDQUOT << false;
#endif
        QTest::addRow("%s, rename", writer) << writer << SaveStep::Rename << EACCES << false;
    }
}

void TestSaveFile::failingStepKeepsTheEarlierFile()
{
    QFETCH(QString, writer);
    QFETCH(SaveStep, step);
    QFETCH(int, error);
    QFETCH(bool, atSync);
    QTemporaryDir dir;
    const QString path = dir.filePath(writer == QLatin1String("pdf") ? "anfrage.pdf" : "anfrage.xml");
    writeFile(path, Earlier);
    const QStringList before = entries(dir.path());

    QString message;
    {
        ScriptedSaveSeam seam;
        if (step == SaveStep::Write) {
            seam.failWritesAt(100, error);
        } else {
            seam.failStep(step, error);
        }
        message = save(writer, path);
    }
    const QString reason = systemErrorText(error);
    QCOMPARE(message, messageOf(writer, path, atSync ? syncFailedMessage(reason) : reason));
    QCOMPARE(readFile(path), Earlier);
    QCOMPARE(entries(dir.path()), before);
    // The same writer saves there once the disk is well again.
    QCOMPARE(save(writer, path), QString());
    QVERIFY(readFile(path) != Earlier);
    QCOMPARE(entries(dir.path()), before);
}

void TestSaveFile::folderThatCannotBeSynced_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("fails");
    // File systems that cannot sync a folder say so in these ways: the data is on the disk, and the save is done.
    QTest::newRow("EINVAL") << EINVAL << false;
    QTest::newRow("EOPNOTSUPP") << EOPNOTSUPP << false;
    QTest::newRow("ENOTSUP") << ENOTSUP << false;
    QTest::newRow("EPERM") << EPERM << false;
    QTest::newRow("EACCES") << EACCES << false;
    // A disk that fails is a failure, though the new content is in place by then.
    QTest::newRow("EIO") << EIO << true;
    QTest::newRow("ENOSPC") << ENOSPC << true;
}

void TestSaveFile::folderThatCannotBeSynced()
{
    QFETCH(int, error);
    QFETCH(bool, fails);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("anfrage.xml"));
    writeFile(path, Earlier);
    QString message;
    {
        ScriptedSaveSeam seam;
        seam.failStep(SaveStep::SyncFolder, error);
        message = save(QStringLiteral("inquiry"), path);
    }
    QCOMPARE(message,
             fails ? messageOf(QStringLiteral("inquiry"), path, syncFailedMessage(systemErrorText(error))) : QString());
    QCOMPARE(readFile(path), fullInquiryXml());
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("anfrage.xml")});
}

void TestSaveFile::recoveryCopyKeepsTheEarlierOne_data()
{
    QTest::addColumn<SaveStep>("step");
    QTest::newRow("write") << SaveStep::Write;
    QTest::newRow("sync") << SaveStep::Sync;
    QTest::newRow("close") << SaveStep::Close;
    QTest::newRow("rename") << SaveStep::Rename;
}

// The copy is written on the store's own thread, which fails in silence: the user goes on typing, and the copy and
// its name stay those of the last copy that reached the disk.
void TestSaveFile::recoveryCopyKeepsTheEarlierOne()
{
    QFETCH(SaveStep, step);
    QTemporaryDir dir;
    RecoveryStore store(dir.path());
    Inquiry inquiry;
    fillFullInquiry(inquiry);
    QVERIFY(store.write(inquiry, QStringLiteral("/ablage/erste.xml")));
    store.waitForWrites();
    const QString namePath = store.ownInquiryPath().chopped(4) + QStringLiteral(".name");
    const QByteArray copyBefore = readFile(store.ownInquiryPath());
    const QStringList before = entries(dir.path());

    FieldRules(inquiry).setText(Field::edStammOrt, QStringLiteral("Kassel"));
    {
        ScriptedSaveSeam seam;
        if (step == SaveStep::Write) {
            seam.failWritesAt(0, EIO);
        } else {
            seam.failStep(step, EIO);
        }
        QVERIFY(store.write(inquiry, QStringLiteral("/ablage/zweite.xml")));
        store.waitForWrites();
    }
    QCOMPARE(readFile(namePath), QByteArray("/ablage/erste.xml"));
    QCOMPARE(readFile(store.ownInquiryPath()), copyBefore);
    QCOMPARE(entries(dir.path()), before);
}

void TestSaveFile::appendKeepsTheEarlierBytes_data()
{
    QTest::addColumn<SaveStep>("step"); // the step that fails
    QTest::addColumn<qint64>("takeAtMost");
    QTest::newRow("all goes well") << SaveStep(-1) << qint64(-1);
    QTest::newRow("short writes that go on") << SaveStep(-1) << qint64(3);
    QTest::newRow("write after a short one") << SaveStep::Write << qint64(3);
    QTest::newRow("flush") << SaveStep::Flush << qint64(-1);
    QTest::newRow("sync") << SaveStep::Sync << qint64(-1);
    QTest::newRow("close") << SaveStep::Close << qint64(-1);
}

// The send log and the word list only ever grow: an append that fails takes its part back.
void TestSaveFile::appendKeepsTheEarlierBytes()
{
    QFETCH(SaveStep, step);
    QFETCH(qint64, takeAtMost);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("versand.log"));
    writeFile(path, Earlier);
    const QByteArray line = "2026-12-18 08:00 anfrage.xml an anfragen@talvor.example\n";
    std::optional<QString> failure;
    {
        ScriptedSaveSeam seam;
        seam.takeAtMost(takeAtMost);
        if (step == SaveStep::Write) {
            seam.failWritesAt(Earlier.size() + 10, EIO);
        } else if (step != SaveStep(-1)) {
            seam.failStep(step, EIO);
        }
        failure = appendToFile(path, line);
    }
    if (step == SaveStep(-1)) {
        QCOMPARE(failure, std::nullopt);
        QCOMPARE(readFile(path), Earlier + line);
    } else {
        const QString reason = systemErrorText(EIO);
        QCOMPARE(failure, step == SaveStep::Sync ? syncFailedMessage(reason) : reason);
        QCOMPARE(readFile(path), Earlier);
    }
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("versand.log")});
}

void TestSaveFile::wordListKeepsItsWordsWhenTheCloseFails()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("woerterbuch.txt"));
    writeFile(path, "Lumorix\n");
    std::optional<QString> error;
    {
        ScriptedSaveSeam seam;
        seam.failStep(SaveStep::Close, EIO);
        error = PersonalWordList(path).add(QStringLiteral("Talvorix"));
    }
    QCOMPARE(error, QStringLiteral("Das Wort konnte nicht in das persönliche Wörterbuch %1 geschrieben werden:\n%2")
                        .arg(path, systemErrorText(EIO)));
    QCOMPARE(readFile(path), QByteArray("Lumorix\n"));
}

// A word appended after half a unit would be read as other characters, and so would everything after it.
void TestSaveFile::utf16WordListEndingMidUnitIsRefused()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("woerterbuch.txt"));
    const QByteArray odd = QByteArray("\xFF\xFE", 2) + QByteArray("L\0u\0m\0\n\0x", 9);
    writeFile(path, odd);
    const std::optional<QString> error = PersonalWordList(path).add(QStringLiteral("Talvorix"));
    QVERIFY(error);
    QVERIFY2(error->contains(QStringLiteral("UTF-16")) && error->contains(QStringLiteral("ungerade")),
             qPrintable(*error));
    QCOMPARE(readFile(path), odd);

    // A whole unit more, and the word goes on a line of its own after it.
    writeFile(path, odd + QByteArray("\0", 1));
    QCOMPARE(PersonalWordList(path).add(QStringLiteral("Talvorix")), std::nullopt);
    QVERIFY(PersonalWordList(path).words().contains(QStringLiteral("Talvorix")));
}

void TestSaveFile::leftoversOfKilledSavesGo_data()
{
    QTest::addColumn<QString>("writer");
    QTest::newRow("inquiry") << "inquiry";
    QTest::newRow("pdf") << "pdf";
}

// A save killed on the way (a crash, a session that ended, a pdf command stopped) leaves its new file beside the
// target; the next save there removes it. Files of other names, of other targets, and new files of saves that may
// still be running stay.
void TestSaveFile::leftoversOfKilledSavesGo()
{
    QFETCH(QString, writer);
    QTemporaryDir dir;
    const QString name = writer == QLatin1String("pdf") ? "prev.pdf" : "anfrage.xml";
    const QDateTime longAgo = QDateTime::currentDateTime().addDays(-1);
    const QStringList old{name + ".sKkdPc.lumora-tmp", name + ".a1B2c3.lumora-tmp"};
    const QStringList kept{name + ".backup",
                           name + ".backup.lumora-tmp-",
                           name + ".sKkdP.lumora-tmp",
                           name + ".sKkd_c.lumora-tmp",
                           "other.xml.sKkdPc.lumora-tmp",
                           "x" + name + ".sKkdPc.lumora-tmp"};
    for (const QString& file : old + kept) {
        writeFile(dir.filePath(file), "a save's part");
        QFile touched(dir.filePath(file));
        QVERIFY(touched.open(QIODevice::ReadWrite));
        QVERIFY(touched.setFileTime(longAgo, QFileDevice::FileModificationTime));
    }
    // Written since this process began: perhaps by a save that is still running in another program.
    const QString running = name + ".Zz9Yy8.lumora-tmp";
    writeFile(dir.filePath(running), "a running save's part");

    QCOMPARE(save(writer, dir.filePath(name)), QString());

    QStringList expected = kept + QStringList{name, running};
    expected.sort();
    QStringList found = entries(dir.path());
    found.sort();
    QCOMPARE(found, expected);
}

void TestSaveFile::fileMountedOnItsOwn_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("the tool: refused, and why") << "tool";
    QTest::newRow("the window: the user says no") << "no";
    QTest::newRow("the window: the user agrees") << "yes";
}

// A single file mounted onto its place (a container's bind mount) cannot be replaced by a rename: the system says
// "Device or resource busy". It is written in place only when the user agrees; otherwise the message says why.
void TestSaveFile::fileMountedOnItsOwn()
{
#ifndef Q_OS_LINUX
    QSKIP("mounting a single file is a Linux matter");
#else
    QFETCH(QString, how);
    if (geteuid() != 0) {
        QSKIP("mounting a file needs root");
    }
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("quelle.xml"));
    const QString path = dir.filePath(QStringLiteral("anfrage.xml"));
    Inquiry earlier;
    FieldRules(earlier).ResetFields();
    FieldRules(earlier).setText(Field::edStammOrt, QStringLiteral("Aachen"));
    SaveInquiryFile(earlier, source);
    writeFile(path, "");
    if (::mount(QFile::encodeName(source).constData(), QFile::encodeName(path).constData(), nullptr, MS_BIND,
                nullptr) != 0) {
        QSKIP(qPrintable(QStringLiteral("no bind mount here: %1").arg(qt_error_string(errno))));
    }
    const auto unmount = qScopeGuard([&path] { ::umount(QFile::encodeName(path).constData()); });
    const QByteArray before = readFile(path);
    const QString why = SaveFile::inPlaceReason();

    if (how == QLatin1String("tool")) {
        const ToolRun run =
            runTool({QStringLiteral("normalize"), fixturePath(QStringLiteral("inquiry/full.xml")), path});
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(why), qPrintable(run.err));
        QVERIFY2(run.err.contains(systemErrorText(EBUSY)), qPrintable(run.err));
        QCOMPARE(readFile(path), before);
    } else {
        ScriptedPrompts prompts;
        TfrmLumora window(prompts, {QStringLiteral("lumora"), path});
        fillFullInquiry(*window.pcAnfrage());
        prompts.confirmAnswers = {how == QLatin1String("yes")};
        prompts.errors.clear();
        window.findChild<QAction*>(QStringLiteral("Speichern1"))->trigger();
        QCOMPARE(prompts.confirmations.size(), 1);
        QVERIFY2(prompts.confirmations[0].contains(why), qPrintable(prompts.confirmations[0]));
        QVERIFY2(prompts.confirmations[0].contains(QDir::toNativeSeparators(path)),
                 qPrintable(prompts.confirmations[0]));
        if (how == QLatin1String("yes")) {
            QCOMPARE(prompts.errors, QStringList());
            QVERIFY(!window.modified());
            QCOMPARE(readFile(path), fullInquiryXml());
        } else {
            QCOMPARE(prompts.errors.size(), 1);
            QVERIFY2(prompts.errors[0].contains(why), qPrintable(prompts.errors[0]));
            QVERIFY(window.modified());
            QCOMPARE(readFile(path), before);
        }
    }
    for (const QString& entry : entries(dir.path())) {
        QVERIFY2(!entry.endsWith(QLatin1String(".lumora-tmp")), qPrintable(entry));
    }
#endif
}

// A network file system that reports a failed write only when the file is closed, as NFS, SMB and FUSE file systems
// do: a small FUSE file system over a folder whose close fails with EIO. lumora-tool normalize onto it fails and
// leaves the earlier file.
void TestSaveFile::closeFailingOnAFuseMount()
{
#ifndef Q_OS_LINUX
    QSKIP("the FUSE file system of this test runs on Linux");
#else
    // The system's Python, which python3-fuse is installed for.
    QString python = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    if (python.isEmpty()) {
        python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    }
    if (python.isEmpty() || !QFile::exists(QStringLiteral("/dev/fuse")) ||
        QProcess::execute(python, {QStringLiteral("-c"), QStringLiteral("import fuse")}) != 0) {
        QSKIP("python3-fuse or /dev/fuse is missing");
    }
    QTemporaryDir dir;
    const QString backing = dir.filePath(QStringLiteral("ablage"));
    const QString mount = dir.filePath(QStringLiteral("netz"));
    QVERIFY(QDir().mkdir(backing) && QDir().mkdir(mount));
    writeFile(backing + QStringLiteral("/anfrage.xml"), Earlier);
    QProcess fs;
    fs.setProcessChannelMode(QProcess::ForwardedChannels);
    fs.start(python, {fixturePath(QStringLiteral("storage/closefails.py")), backing, mount});
    QVERIFY(fs.waitForStarted());
    const auto unmount = qScopeGuard([&] {
        if (QProcess::execute(QStringLiteral("fusermount3"), {QStringLiteral("-u"), mount}) != 0) {
            QProcess::execute(QStringLiteral("fusermount"), {QStringLiteral("-u"), mount});
        }
        if (!fs.waitForFinished(5000)) {
            fs.kill();
            fs.waitForFinished();
        }
    });
    // Mounted once the earlier file shows through it; a machine that lets nobody mount (a container without the
    // right) ends the file system at once.
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(mount + QStringLiteral("/anfrage.xml"))) {
        if (fs.state() == QProcess::NotRunning || fs.waitForFinished(50)) {
            QSKIP("the FUSE file system cannot be mounted here");
        }
        QVERIFY2(waited.elapsed() < 10000, "the FUSE file system did not come up");
    }

    const QString target = mount + QStringLiteral("/anfrage.xml");
    const ToolRun run = runTool({QStringLiteral("normalize"), fixturePath(QStringLiteral("inquiry/full.xml")), target});
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.startsWith(messageOf(QStringLiteral("inquiry"), target, systemErrorText(EIO))),
             qPrintable(run.err));
    QCOMPARE(readFile(backing + QStringLiteral("/anfrage.xml")), Earlier);
    QCOMPARE(entries(backing), QStringList{QStringLiteral("anfrage.xml")});
#endif
}

QTEST_MAIN(TestSaveFile)
#include "tst_savefile.moc"
