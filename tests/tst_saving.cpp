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
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#ifdef Q_OS_LINUX
#include <sys/xattr.h>
#endif
#include <unistd.h>

#include <cerrno>
#include <utility>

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
    void accessListIsKept_data();
    void accessListIsKept();
    void extendedAttributesAreKept();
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
    // Runs command as the user uid with the group gid and no others; its exit status and output.
    static std::pair<int, QByteArray> runAs(uid_t uid, gid_t gid, const QStringList& command);
    static QString accessList(const QString& path);
};

std::pair<int, QByteArray> TestSaving::runAs(uid_t uid, gid_t gid, const QStringList& command)
{
    QProcess process;
    process.start(QStringLiteral("setpriv"),
                  QStringList{QStringLiteral("--reuid=%1").arg(uid), QStringLiteral("--regid=%1").arg(gid),
                              QStringLiteral("--clear-groups")} +
                      command);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        return {-1, QByteArray()};
    }
    return {process.exitCode(), process.readAllStandardOutput()};
}

QString TestSaving::accessList(const QString& path)
{
    QProcess getfacl;
    getfacl.start(QStringLiteral("getfacl"),
                  {QStringLiteral("-n"), QStringLiteral("--omit-header"), QStringLiteral("--absolute-names"), path});
    getfacl.waitForFinished();
    return QString::fromLocal8Bit(getfacl.readAllStandardOutput());
}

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

void TestSaving::accessListIsKept_data()
{
    QTest::addColumn<uint>("saver"); // 0: this process (root); else lumora-tool run as this user
    QTest::newRow("the owner saves") << 2001u;
    QTest::newRow("the colleague named in the list saves") << 2002u;
    QTest::newRow("root saves") << 0u;
}

// A file shared with one colleague by an access list stays shared with just that colleague, whoever saves it: the
// owner can still read it, the colleague still write it, and the saver's group gets nothing it did not have.
void TestSaving::accessListIsKept()
{
    QFETCH(uint, saver);
    if (geteuid() != 0) {
        QSKIP("files of other users and running the tool as them need root");
    }
    if (QStandardPaths::findExecutable(QStringLiteral("setfacl")).isEmpty()) {
        QSKIP("setfacl is missing (package acl)");
    }
    for (QDir folder = QFileInfo(QStringLiteral(LUMORA_TOOL)).dir(); !folder.isRoot(); folder.cdUp()) {
        if (!(QFileInfo(folder.path()).permissions() & QFileDevice::ExeOther)) {
            QSKIP(qPrintable(QStringLiteral("%1 is closed to other users").arg(folder.path())));
        }
    }
    const uid_t owner = 2001;
    const uid_t colleague = 2002;
    const uid_t colleaguesTeammate = 2003; // in the colleague's group
    QTemporaryDir dir;
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777)));
    const QString path = dir.filePath(QStringLiteral("anfrage.xml"));
    const QByteArray name = QFile::encodeName(path);
    Inquiry notebook;
    FieldRules(notebook).ResetFields();
    SaveInquiryFile(notebook, path);
    QCOMPARE(::chown(name.constData(), owner, owner), 0);
    QCOMPARE(::chmod(name.constData(), 0600), 0);
    if (QProcess::execute(QStringLiteral("setfacl"), {QStringLiteral("-m"), QStringLiteral("u:2002:rw"), path}) != 0) {
        QSKIP("the file system here keeps no access lists");
    }
    const QString listBefore = accessList(path);

    if (saver == 0) {
        fillFullInquiry(notebook);
        SaveInquiryFile(notebook, path);
    } else {
        const QStringList normalize{QStringLiteral(LUMORA_TOOL), QStringLiteral("normalize"),
                                    fixturePath(QStringLiteral("inquiry/full.xml")), path};
        QCOMPARE(runAs(saver, saver, normalize).first, 0);
    }
    QCOMPARE(readFile(path), readFixture(QStringLiteral("inquiry/full.xml")));
    const QString listAfter = accessList(path);
    if (saver != colleague) {
        QCOMPARE(listAfter, listBefore);
    } else {
        // The colleague cannot give the file back to its owner: the owner keeps its rights by name.
        QVERIFY2(listAfter.contains(QStringLiteral("user:2001:rw-")), qPrintable(listAfter));
        QVERIFY2(listAfter.contains(QStringLiteral("user:2002:rw-")), qPrintable(listAfter));
    }
    const QStringList cat{QStringLiteral("cat"), path};
    QCOMPARE(runAs(owner, owner, cat), std::pair(0, readFixture(QStringLiteral("inquiry/full.xml"))));
    QCOMPARE(runAs(colleague, colleague, cat).first, 0);
    QVERIFY(runAs(colleaguesTeammate, colleague, cat).first != 0);
    QVERIFY(runAs(2004, 2004, cat).first != 0);
    // The colleague may still write it, and so may its owner.
    const QStringList append{QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral(": >> \"$0\""), path};
    QCOMPARE(runAs(owner, owner, append).first, 0);
    QCOMPARE(runAs(colleague, colleague, append).first, 0);
}

// Notes that the user or another program keeps with the file (a user attribute) stay with it.
void TestSaving::extendedAttributesAreKept()
{
#ifndef Q_OS_LINUX
    QSKIP("extended attributes are carried over on Linux");
#else
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("anfrage.xml"));
    const QByteArray name = QFile::encodeName(path);
    Inquiry notebook;
    FieldRules(notebook).ResetFields();
    SaveInquiryFile(notebook, path);
    const QByteArray note = "Rückfrage an Talvor offen";
    if (::setxattr(name.constData(), "user.kommentar", note.constData(), size_t(note.size()), 0) != 0) {
        QSKIP(qPrintable(QStringLiteral("no user attributes here: %1").arg(qt_error_string(errno))));
    }
    fillFullInquiry(notebook);
    SaveInquiryFile(notebook, path);
    QByteArray after(256, '\0');
    const ssize_t size = ::getxattr(name.constData(), "user.kommentar", after.data(), size_t(after.size()));
    QVERIFY2(size >= 0, qPrintable(qt_error_string(errno)));
    after.truncate(size);
    QCOMPARE(after, note);
#endif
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
