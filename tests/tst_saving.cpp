#include "InquiryTestSupport.h"
#include "ScriptedPrompts.h"
#include "SmallDisk.h"
#include "ToolRun.h"

#include "app/uFrmLumora.h"
#include "core/LumoraError.h"
#include "file/InquiryWriter.h"
#include "form/AnfrageNotebook.h"
#include "form/FieldAccess.h"
#include "inquiry/FieldRules.h"
#include "inquiry/Inquiry.h"
#include "print/PdfExport.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// What a save may replace and what it leaves behind, through the window's Save, the writer and lumora-tool
// normalize (which share the writer).
class TestSaving : public QObject
{
    Q_OBJECT

private slots:
    void fullDiskKeepsTheWindowModified();
    void refusedTargets_data();
    void refusedTargets();
    void symbolicLinkToAFileIsFollowed();
    void attributesAreKept_data();
    void attributesAreKept();
    void pdfKeepsOwnerAndGroup();
    void longFileNames_data();
    void longFileNames();
    void fileSizeLimitLeavesNoCutOffFile();

private:
    struct Result
    {
        int status = -1;
        QString err;
    };
    static Result normalize(const QString& out, const QStringList& runAs = {});
    static QByteArray readFile(const QString& path);
    static mode_t typeOf(const QString& path);
};

TestSaving::Result TestSaving::normalize(const QString& out, const QStringList& runAs)
{
    const QStringList arguments{QStringLiteral("normalize"), fixturePath(QStringLiteral("inquiry/full.xml")), out};
    const ToolRun run =
        runTool(arguments, runAs.isEmpty() ? QStringList() : QStringList{QStringLiteral("setpriv")} + runAs);
    return {run.status, run.err};
}

QByteArray TestSaving::readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

mode_t TestSaving::typeOf(const QString& path)
{
    struct stat status;
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

// The disk fills up while the last piece of an ordinary inquiry is written out: the user is told, the earlier file
// and the modified flag stay, and no temporary file is left.
void TestSaving::fullDiskKeepsTheWindowModified()
{
    SmallDisk disk;
    if (!disk.isUsable()) {
        QSKIP(qPrintable(disk.reason()));
    }
    const QString path = disk.filePath(QStringLiteral("anfrage.xml"));
    Inquiry earlier;
    FieldRules(earlier).ResetFields();
    FieldRules(earlier).setText(Field::edStammOrt, QStringLiteral("Kassel"));
    SaveInquiryFile(earlier, path);
    const QByteArray before = readFile(path);

    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora"), path});
    fillFullInquiry(*window.pcAnfrage());
    setFieldText(window.pcAnfrage()->field(Field::memDokumente), QString(2000, QLatin1Char('x')));
    QVERIFY(window.modified());
    // Room for a part of the file, which is a few kilobytes and so written to the disk at the end in one piece.
    QVERIFY(disk.leaveFree(4096));
    const QStringList filesBefore = disk.files();
    prompts.errors.clear();

    window.findChild<QAction*>(QStringLiteral("Speichern1"))->trigger();

    QVERIFY(!prompts.errors.isEmpty());
    QCOMPARE(
        prompts.errors.last(),
        QStringLiteral("Die Datei %1 kann nicht gespeichert werden:\nAuf dem Datenträger ist kein Platz mehr frei.")
            .arg(QDir::toNativeSeparators(path)));
    QVERIFY(window.modified());
    QCOMPARE(window.fileName(), path);
    QCOMPARE(readFile(path), before);
    QCOMPARE(disk.files(), filesBefore);
}

void TestSaving::refusedTargets_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("pipe") << "pipe"
                          << "keine gewöhnliche Datei";
    QTest::newRow("device node") << "device"
                                 << "keine gewöhnliche Datei";
    QTest::newRow("symbolic link to a pipe") << "link to pipe"
                                             << "keine gewöhnliche Datei";
    QTest::newRow("loop of symbolic links")
        << "loop"
        << "Die symbolischen Verknüpfungen bilden eine Schleife oder sind zu tief verschachtelt.";
}

// A save never turns a device, a pipe or a loop of links into a regular file; it says why it refuses.
void TestSaving::refusedTargets()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("ziel.xml"));
    const QByteArray targetName = QFile::encodeName(target);
    if (kind == QLatin1String("pipe")) {
        QCOMPARE(::mkfifo(targetName.constData(), 0644), 0);
    } else if (kind == QLatin1String("device")) {
        // A twin of /dev/null, so that a failure destroys nothing that matters.
        if (::mknod(targetName.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
            QSKIP("making a device node needs root");
        }
    } else if (kind == QLatin1String("link to pipe")) {
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe"))).constData(), 0644), 0);
        QVERIFY(QFile::link(QStringLiteral("pipe"), target));
    } else {
        QVERIFY(QFile::link(QStringLiteral("loop.xml"), target));
        QVERIFY(QFile::link(QStringLiteral("ziel.xml"), dir.filePath(QStringLiteral("loop.xml"))));
    }
    const mode_t typeBefore = typeOf(target);
    const QStringList entriesBefore = QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden);
    const QString message = QStringLiteral("Die Datei %1 kann nicht gespeichert werden:\n%2").arg(target, reason);

    Inquiry notebook;
    fillFullInquiry(notebook);
    try {
        SaveInquiryFile(notebook, target);
        QFAIL("no error");
    } catch (const LumoraError& error) {
        QCOMPARE(error.message(), message);
    }
    const Result result = normalize(target);
    QCOMPARE(result.status, 2);
    QCOMPARE(result.err, message + QLatin1Char('\n'));

    QCOMPARE(typeOf(target), typeBefore);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden), entriesBefore);
}

void TestSaving::symbolicLinkToAFileIsFollowed()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("ablage")));
    const QString file = dir.filePath(QStringLiteral("ablage/anfrage.xml"));
    const QString link = dir.filePath(QStringLiteral("anfrage.xml"));
    Inquiry empty;
    FieldRules(empty).ResetFields();
    SaveInquiryFile(empty, file);
    QVERIFY(QFile::link(QStringLiteral("ablage/anfrage.xml"), link));

    Inquiry full;
    fillFullInquiry(full);
    SaveInquiryFile(full, link);
    QCOMPARE(typeOf(link), mode_t(S_IFLNK));
    QCOMPARE(readFile(file), inquiryXml(full));

    SaveInquiryFile(empty, file);
    const Result result = normalize(link);
    QCOMPARE(result.status, 0);
    QCOMPARE(typeOf(link), mode_t(S_IFLNK));
    QCOMPARE(readFile(file), readFixture(QStringLiteral("inquiry/full.xml")));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{QStringLiteral("ablage"), QStringLiteral("anfrage.xml")}));
}

void TestSaving::attributesAreKept_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("owner"); // "" for the saver's own
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>(
        "saver"); // "" for this process and lumora-tool run as it is; else a user to run the tool as
    QTest::addColumn<QString>("ownerAfter");

    QTest::newRow("mode") << 0640 << ""
                          << ""
                          << ""
                          << "";
    QTest::newRow("mode with no rights for others") << 0600 << ""
                                                    << ""
                                                    << ""
                                                    << "";
    QTest::newRow("group of a shared folder") << 0664 << ""
                                              << "users"
                                              << ""
                                              << "";
    QTest::newRow("a colleague's owner and group") << 0660 << "nobody"
                                                   << "users"
                                                   << ""
                                                   << "nobody";
    // The saver may not give the file away, but may keep the group it belongs to.
    QTest::newRow("saver in the shared group") << 0664 << "daemon"
                                               << "users"
                                               << "nobody"
                                               << "nobody";
}

void TestSaving::attributesAreKept()
{
    QFETCH(int, mode);
    QFETCH(QString, owner);
    QFETCH(QString, group);
    QFETCH(QString, saver);
    QFETCH(QString, ownerAfter);
    if ((!owner.isEmpty() || !group.isEmpty()) && geteuid() != 0) {
        QSKIP("giving a file to another owner or group needs root");
    }
    const struct passwd* ownerEntry = owner.isEmpty() ? getpwuid(geteuid()) : getpwnam(qPrintable(owner));
    const struct group* groupEntry = group.isEmpty() ? getgrgid(getegid()) : getgrnam(qPrintable(group));
    const struct passwd* ownerAfterEntry =
        ownerAfter.isEmpty() ? getpwuid(geteuid()) : getpwnam(qPrintable(ownerAfter));
    if (!ownerEntry || !groupEntry || !ownerAfterEntry) {
        QSKIP("the user or group of this case is missing here");
    }
    const uid_t uid = ownerEntry->pw_uid;
    const gid_t gid = groupEntry->gr_gid;
    const uid_t uidAfter = ownerAfterEntry->pw_uid;

    QTemporaryDir dir;
    // A saver of its own needs to make its new file beside the target.
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777)));
    const QString path = dir.filePath(QStringLiteral("anfrage.xml"));
    const QByteArray name = QFile::encodeName(path);
    Inquiry notebook;
    fillFullInquiry(notebook);

    for (const bool throughTool : {false, true}) {
        if (!throughTool && !saver.isEmpty()) {
            continue;
        }
        QFile::remove(path);
        SaveInquiryFile(notebook, path);
        QCOMPARE(::chown(name.constData(), uid, gid), 0);
        QCOMPARE(::chmod(name.constData(), mode_t(mode)), 0);
        if (throughTool) {
            QStringList runAs;
            if (!saver.isEmpty()) {
                // The other user must reach the tool: a checkout inside a private folder (mktemp -d) hides it.
                for (QDir folder = QFileInfo(QStringLiteral(LUMORA_TOOL)).dir(); !folder.isRoot(); folder.cdUp()) {
                    if (!(QFileInfo(folder.path()).permissions() & QFileDevice::ExeOther)) {
                        QSKIP(qPrintable(QStringLiteral("%1 is closed to other users").arg(folder.path())));
                    }
                }
                const struct passwd* saverEntry = getpwnam(qPrintable(saver));
                runAs = QStringList{QStringLiteral("--reuid=%1").arg(saverEntry->pw_uid),
                                    QStringLiteral("--regid=%1").arg(saverEntry->pw_gid),
                                    QStringLiteral("--groups=%1").arg(gid)};
            }
            const Result result = normalize(path, runAs);
            QCOMPARE(result.status, 0);
        } else {
            SaveInquiryFile(notebook, path);
        }
        struct stat after;
        QCOMPARE(::stat(name.constData(), &after), 0);
        QCOMPARE(after.st_mode & 07777, mode_t(mode));
        QCOMPARE(after.st_uid, uidAfter);
        QCOMPARE(after.st_gid, gid);
    }
}

// A PDF replaced in a shared folder stays the colleagues' file, as an inquiry file does.
void TestSaving::pdfKeepsOwnerAndGroup()
{
    const struct passwd* owner = getpwnam("nobody");
    const struct group* group = getgrnam("users");
    if (geteuid() != 0) {
        QSKIP("giving a file to another owner or group needs root");
    }
    if (!owner || !group) {
        QSKIP("the user nobody or the group users is missing here");
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("anfrage.pdf"));
    const QByteArray name = QFile::encodeName(path);
    {
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("%PDF-1.4 the earlier file\n");
    }
    QCOMPARE(::chown(name.constData(), owner->pw_uid, group->gr_gid), 0);
    QCOMPARE(::chmod(name.constData(), 0660), 0);
    Inquiry notebook;
    fillFullInquiry(notebook);

    exportPdf(notebook, path, SheetRange{2, 2});
    QVERIFY(readFile(path).startsWith("%PDF"));
    struct stat after;
    QCOMPARE(::stat(name.constData(), &after), 0);
    QCOMPARE(after.st_mode & 07777, mode_t(0660));
    QCOMPARE(after.st_uid, owner->pw_uid);
    QCOMPARE(after.st_gid, group->gr_gid);
}

void TestSaving::longFileNames_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("name");
    const auto nameOf = [](int bytes, const QString& suffix) {
        return QString(bytes - suffix.size(), QLatin1Char('a')) + suffix;
    };
    QTest::newRow("inquiry, 249 bytes") << "normalize" << nameOf(249, QStringLiteral(".xml"));
    QTest::newRow("inquiry, 255 bytes") << "normalize" << nameOf(255, QStringLiteral(".xml"));
    // 255 bytes of UTF-8 in 130 characters: a cut after 100 bytes would fall inside an umlaut.
    QTest::newRow("inquiry, 255 bytes with umlauts")
        << "normalize" << QStringLiteral("a") + QString(125, QChar(0x00FC)) + QStringLiteral(".xml");
    QTest::newRow("pdf, 255 bytes") << "pdf" << nameOf(255, QStringLiteral(".pdf"));
}

// A file whose name is as long as the file system allows is replaced like any other.
void TestSaving::longFileNames()
{
    QFETCH(QString, command);
    QFETCH(QString, name);
    QCOMPARE(QFile::encodeName(name).size() >= 249, true);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    {
        QFile earlier(path);
        QVERIFY2(earlier.open(QIODevice::WriteOnly), qPrintable(earlier.errorString()));
        earlier.write("die frühere Fassung\n");
    }
    const ToolRun run = runTool({command, fixturePath(QStringLiteral("inquiry/full.xml")), path});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    if (command == QLatin1String("normalize")) {
        QCOMPARE(readFile(path), readFixture(QStringLiteral("inquiry/full.xml")));
    } else {
        QVERIFY(readFile(path).startsWith("%PDF"));
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{name});
}

// A limit on the size of files that the system enforces with short writes, without a signal: the file is cut off
// while its buffer is written out before the commit, and the save must notice that rather than commit the cut-off
// file.
void TestSaving::fileSizeLimitLeavesNoCutOffFile()
{
    const QByteArray full = readFixture(QStringLiteral("inquiry/full.xml"));
    QVERIFY(full.size() > 2048);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("anfrage.xml"));
    {
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("die frühere Fassung\n");
    }
    const ToolRun run = runTool({QStringLiteral("normalize"), fixturePath(QStringLiteral("inquiry/full.xml")), path},
                                {QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                                 QStringLiteral("trap '' XFSZ; exec prlimit --fsize=2048 \"$0\" \"$@\"")});
    QCOMPARE(run.err,
             QStringLiteral("Die Datei %1 kann nicht gespeichert werden:\nDie Datei ist zu groß.\n").arg(path));
    QCOMPARE(run.status, 2);
    QCOMPARE(readFile(path), QByteArray("die frühere Fassung\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("anfrage.xml")});
}

QTEST_MAIN(TestSaving)
#include "tst_saving.moc"
