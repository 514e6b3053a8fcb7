#include "InquiryTestSupport.h"
#include "ScriptedSaveSeam.h"
#include "SmallDisk.h"

#include "core/LumoraError.h"
#include "file/InquiryReader.h"
#include "file/InquiryWriter.h"
#include "inquiry/FieldRules.h"
#include "inquiry/Inquiry.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

class TestInquiryWriter : public QObject
{
    Q_OBJECT

private slots:
    void writesTheFixedLayout_data();
    void writesTheFixedLayout();
    void roundTripGivesEveryFieldBack();
    void textsRoundTrip_data();
    void textsRoundTrip();
    void everyCharacterComesBack_data();
    void everyCharacterComesBack();
    void saveIntoMissingFolderFails();
    void writeErrors_data();
    void writeErrors();
    void failedCommitLeavesNoTemporaryFile();
    void saveOntoFullDiskKeepsEarlierFile_data();
    void saveOntoFullDiskKeepsEarlierFile();
    void saveOverFileOpenElsewhere();

private:
    static QByteArray readFile(const QString& path);
};

QByteArray TestInquiryWriter::readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

namespace {

const QByteArray EarlierFile = "die frühere Fassung\n";

void writeEarlierFile(const QString& path)
{
    QFile earlier(path);
    if (!earlier.open(QIODevice::WriteOnly) || earlier.write(EarlierFile) != EarlierFile.size()) {
        qFatal("cannot write %s", qPrintable(path));
    }
}

} // namespace

void TestInquiryWriter::writesTheFixedLayout_data()
{
    QTest::addColumn<bool>("filled");
    QTest::addColumn<QString>("fixture");
    QTest::newRow("untouched inquiry") << false << "inquiry/empty.xml";
    QTest::newRow("fully filled inquiry") << true << "inquiry/full.xml";
}

void TestInquiryWriter::writesTheFixedLayout()
{
    QFETCH(bool, filled);
    QFETCH(QString, fixture);
    Inquiry inquiry;
    FieldRules(inquiry).ResetFields();
    if (filled) {
        fillFullInquiry(inquiry);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("anfrage.xml"));
    SaveInquiryFile(inquiry, path);
    QCOMPARE(readFile(path), readFixture(fixture));
}

void TestInquiryWriter::roundTripGivesEveryFieldBack()
{
    Inquiry written;
    fillFullInquiry(written);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("anfrage.xml"));
    SaveInquiryFile(written, path);

    Inquiry read;
    FieldRules(read).ResetFields();
    QCOMPARE(LoadInquiryFile(read, path).outcome, LoadResult::Outcome::Read);
    QCOMPARE(fieldStates(read), fieldStates(written));
    // The hand-made states of sheet 5 are really there, not just equal.
    QVERIFY(changedFields(read).contains(QStringLiteral("cbHintergrundKeinStreitfall:disabled")));
    QVERIFY(changedFields(read).contains(QStringLiteral("cbHintergrundEinzelfall:disabled")));
}

void TestInquiryWriter::textsRoundTrip_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QString>("readBack");

    const QString edit = QStringLiteral("edStammOrt");
    const QString memo = QStringLiteral("memDokumente");
    const QString combo = QStringLiteral("cmbStammAnrede");

    QTest::newRow("edit escapes") << edit << "a & b < c > d \"e\""
                                  << QByteArray("<Text>a &amp; b &lt; c &gt; d \"e\"</Text>") << "a & b < c > d \"e\"";
    QTest::newRow("edit blanks at both ends")
        << edit << "  Köln  " << QByteArray("<Text>  K\xc3\xb6ln  </Text>") << "  Köln  ";
    QTest::newRow("edit line breaks as references")
        << edit << "a\r\nb\nc\rd\te" << QByteArray("<Text>a&#13;&#10;b&#10;c&#13;d\te</Text>") << "a\r\nb\nc\rd\te";
    QTest::newRow("memo lines at the margin")
        << memo << "eins\r\n\r\ndrei\r\n"
        << QByteArray("<Text>eins\r\n\r\ndrei\r\n</Text>") << "eins\r\n\r\ndrei\r\n";
    QTest::newRow("memo of blanks and line breaks is read back empty")
        << memo << "  \r\n  " << QByteArray("<Text>  \r\n  </Text>") << "";
    QTest::newRow("memo of one no-break space") << memo << "\u00a0" << QByteArray("<Text>\xc2\xa0</Text>") << "\u00a0";
    QTest::newRow("combo quotes, tab and line break")
        << combo << "\"a\"\t&<b>\nc" << QByteArray("value=\"&quot;a&quot;&#9;&amp;&lt;b&gt;&#10;c\"")
        << "\"a\"\t&<b>\nc";
    QTest::newRow("control characters XML cannot carry")
        << edit << QString::fromUtf16(u"a\u0001b\u000bc\u001fd\ufffee\uffff") << QByteArray("<Text>a?b?c?d?e?</Text>")
        << "a?b?c?d?e?";
    const QString loneSurrogates = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b") + QChar(0xDC00);
    QTest::newRow("lone surrogates") << memo << loneSurrogates << QByteArray("<Text>a?b?</Text>") << "a?b?";
    QTest::newRow("emoji is written and read as it is")
        << memo << QString::fromUtf16(u"x\U0001F600y") << QByteArray("<Text>x\xf0\x9f\x98\x80y</Text>")
        << QString::fromUtf16(u"x\U0001F600y");
    // The writer escapes long texts in pieces of 16384 code units; neither a CR LF nor an emoji may be torn apart.
    const QString across = QString(16383, QLatin1Char('a')) + QStringLiteral("\r\n") +
                           QString(16383, QLatin1Char('b')) + QString::fromUtf16(u"\U0001F600c");
    QTest::newRow("long memo") << memo << across << QByteArray("a\r\nb") << across;
    QTest::newRow("windows-1252 characters")
        << edit << "€ „Zitat“ – ‰"
        << QByteArray("<Text>\xe2\x82\xac \xe2\x80\x9eZitat\xe2\x80\x9c \xe2\x80\x93 \xe2\x80\xb0</Text>")
        << "€ „Zitat“ – ‰";
}

void TestInquiryWriter::textsRoundTrip()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QByteArray, written);
    QFETCH(QString, readBack);

    Inquiry inquiry;
    FieldRules(inquiry).ResetFields();
    FieldRules(inquiry).setText(fieldDef(field)->field, text);
    const QByteArray xml = inquiryXml(inquiry);
    QVERIFY2(xml.contains(written), xml.constData());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("anfrage.xml"));
    SaveInquiryFile(inquiry, path);
    Inquiry read;
    FieldRules(read).ResetFields();
    QCOMPARE(LoadInquiryFile(read, path).outcome, LoadResult::Outcome::Read);
    QCOMPARE(read.text(fieldDef(field)->field), readBack);
}

// Whatever a user may paste from a discharge letter or a web page comes back from the file as it was written, in
// every kind of text field, and the file written again is the same to the byte.
void TestInquiryWriter::everyCharacterComesBack_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("Greek") << QStringLiteral("β-Blocker, α₁-Rezeptor, Ωμέγα");
    QTest::newRow("arrows") << QStringLiteral("Köln → Bonn ← Ulm ↔ ⇒ ↑↓");
    QTest::newRow("relations and signs") << QStringLiteral("Patienten ≥ 75 Jahre, ≤ 3 Tage, ≈ 1.200 €, ± 5 %, ≠ 0");
    QTest::newRow("Central European letters") << QStringLiteral("Łódź, Dvořák, Ő, ı");
    QTest::newRow("CJK") << QStringLiteral("中文 日本語 한국어");
    QTest::newRow("emoji and sequences") << QString::fromUtf16(
        u"\U0001F600 \U0001F44D\U0001F3FD \U0001F468\u200D\U0001F469");
    QTest::newRow("combining marks") << QStringLiteral("e\u0301 a\u0308 n\u0303\u0323");
    QTest::newRow("no-break spaces") << QStringLiteral("75\u00a0Jahre\u202f%\u00a0");
    QTest::newRow("C1 controls") << QStringLiteral("a\u0080b\u0085c\u008dd\u009fe");
    QTest::newRow("Windows-1252 punctuation") << QStringLiteral("„Zitat“ ‚x‘ – — … ‰ • ™");
    QTest::newRow("private use, last planes, replacement character")
        << QString::fromUtf16(u"\ue000 \U0010FFFD \U000E0001 \ufffd");
    QTest::newRow("format characters") << QStringLiteral("\u200b\u200e\u202e\ufeffx\u00ad");
}

void TestInquiryWriter::everyCharacterComesBack()
{
    QFETCH(QString, text);
    Inquiry written;
    FieldRules(written).ResetFields();
    const QStringList fields{QStringLiteral("edStammOrt"), QStringLiteral("memProblembeschreibung"),
                             QStringLiteral("cmbStammAnrede")};
    for (const QString& field : fields) {
        FieldRules(written).setText(fieldDef(field)->field, text);
        QCOMPARE(written.text(fieldDef(field)->field), text);
    }
    const QByteArray xml = inquiryXml(written);
    QVERIFY(xml.contains(">" + text.toUtf8() + "<"));
    QVERIFY(xml.contains("value=\"" + text.toUtf8() + "\""));

    QBuffer file;
    file.setData(xml);
    QVERIFY(file.open(QIODevice::ReadOnly));
    Inquiry read;
    FieldRules(read).ResetFields();
    QCOMPARE(LoadInquiry(read, file).outcome, LoadResult::Outcome::Read);
    for (const QString& field : fields) {
        QCOMPARE(read.text(fieldDef(field)->field), text);
    }
    QCOMPARE(inquiryXml(read), xml);
}

void TestInquiryWriter::saveIntoMissingFolderFails()
{
    Inquiry inquiry;
    fillFullInquiry(inquiry);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fehlt/anfrage.xml"));
    try {
        SaveInquiryFile(inquiry, path);
        QFAIL("no error");
    } catch (const LumoraError& error) {
        QCOMPARE(error.message(), QStringLiteral("Die Datei %1 kann nicht gespeichert werden:\n%2")
                                      .arg(QDir::toNativeSeparators(path), missingFolderReason()));
    }
    QVERIFY(!QFile::exists(path));
}

void TestInquiryWriter::writeErrors_data()
{
    QTest::addColumn<qint64>("takeAtMost"); // bytes per write, -1 for all
    QTest::addColumn<qint64>("failAt");     // where the disk fails; below 0 counts from the end
    QTest::addColumn<bool>("fails");

    QTest::newRow("short writes that go on") << qint64(1000) << qint64(0) << false;
    QTest::newRow("one byte per write") << qint64(1) << qint64(0) << false;
    QTest::newRow("error at the first byte") << qint64(-1) << qint64(0) << true;
    QTest::newRow("error in the middle") << qint64(-1) << qint64(-2000) << true;
    QTest::newRow("short write, then the error") << qint64(1000) << qint64(-1500) << true;
    QTest::newRow("error at the last byte") << qint64(-1) << qint64(-1) << true;
}

// The writes of the save that users run (the window's Save, lumora-tool normalize), through the save seam.
void TestInquiryWriter::writeErrors()
{
    QFETCH(qint64, takeAtMost);
    QFETCH(qint64, failAt);
    QFETCH(bool, fails);

    Inquiry inquiry;
    fillFullInquiry(inquiry);
    const QByteArray expected = inquiryXml(inquiry);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("anfrage.xml"));
    writeEarlierFile(path);
    if (failAt < 0) {
        failAt += expected.size();
    }
    ScriptedSaveSeam disk;
    disk.takeAtMost(takeAtMost);
    if (fails) {
        disk.failWritesAt(failAt, ENOSPC);
    }
    try {
        SaveInquiryFile(inquiry, path);
        QVERIFY2(!fails, "no error");
        QCOMPARE(disk.received(), expected);
        QCOMPARE(readFile(path), expected);
    } catch (const LumoraError& error) {
        QVERIFY2(fails, qPrintable(error.message()));
        QCOMPARE(error.message(), QStringLiteral("Die Datei %1 kann nicht gespeichert werden:\n%2")
                                      .arg(QDir::toNativeSeparators(path), systemErrorText(ENOSPC)));
        QCOMPARE(disk.received(), expected.left(failAt));
        QCOMPARE(readFile(path), EarlierFile);
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("anfrage.xml")});
}

namespace {

// Puts a folder holding a file where the target is just before the rename, so that the rename fails as the system
// makes it fail.
class FolderAtTheTarget : public ScriptedSaveSeam
{
public:
    explicit FolderAtTheTarget(const QString& target) : m_target(target) {}

    int failure(SaveStep step) override
    {
        if (step == SaveStep::Rename) {
            QFile::remove(m_target);
            QDir().mkdir(m_target);
            QFile inside(m_target + QStringLiteral("/inside"));
            inside.open(QIODevice::WriteOnly);
        }
        return ScriptedSaveSeam::failure(step);
    }

private:
    QString m_target;
};

} // namespace

void TestInquiryWriter::failedCommitLeavesNoTemporaryFile()
{
    Inquiry inquiry;
    fillFullInquiry(inquiry);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("anfrage.xml"));
    writeEarlierFile(path);
    try {
        const FolderAtTheTarget seam(path);
        SaveInquiryFile(inquiry, path);
        QFAIL("no error");
    } catch (const LumoraError& error) {
        const QString prefix =
            QStringLiteral("Die Datei %1 kann nicht gespeichert werden:\n").arg(QDir::toNativeSeparators(path));
        QVERIFY2(error.message().startsWith(prefix), qPrintable(error.message()));
        QVERIFY(error.message().size() > prefix.size());
    }
    QVERIFY(QFileInfo(path).isDir());
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("anfrage.xml")});
}

// The disk has room for part of the new file only: either less than the whole file (written in pieces that the
// system takes short), or some bytes, but fewer than the few kilobytes of an ordinary inquiry, which reach the disk
// only when the file's buffer is written out at the end.
void TestInquiryWriter::saveOntoFullDiskKeepsEarlierFile_data()
{
    QTest::addColumn<int>("memoSize");
    QTest::addColumn<qint64>("freeBytes"); // left free before the save; -1 leaves the disk as it is
    QTest::newRow("file larger than the disk") << 200 * 1024 << qint64(-1);
    QTest::newRow("room for part of the last write") << 2000 << qint64(4096);
}

void TestInquiryWriter::saveOntoFullDiskKeepsEarlierFile()
{
    QFETCH(int, memoSize);
    QFETCH(qint64, freeBytes);
    SmallDisk disk;
    if (!disk.isUsable()) {
        QSKIP(qPrintable(disk.reason()));
    }

    Inquiry earlier;
    fillFullInquiry(earlier);
    const QString path = disk.filePath(QStringLiteral("anfrage.xml"));
    SaveInquiryFile(earlier, path);
    const QByteArray before = readFile(path);
    if (freeBytes >= 0) {
        QVERIFY(disk.leaveFree(freeBytes));
    }
    const QStringList filesBefore = disk.files();

    Inquiry larger;
    fillFullInquiry(larger);
    FieldRules(larger).setText(Field::memProblembeschreibung, QString(memoSize, QLatin1Char('x')));
    QVERIFY(inquiryXml(larger).size() > freeBytes);
    try {
        SaveInquiryFile(larger, path);
        QFAIL("no error");
    } catch (const LumoraError& error) {
        QCOMPARE(
            error.message(),
            QStringLiteral("Die Datei %1 kann nicht gespeichert werden:\nAuf dem Datenträger ist kein Platz mehr frei.")
                .arg(QDir::toNativeSeparators(path)));
    }
    QCOMPARE(readFile(path), before);
    QCOMPARE(disk.files(), filesBefore);
}

void TestInquiryWriter::saveOverFileOpenElsewhere()
{
    // A file name with umlauts and blanks, held open by another program that shares it for reading only, as
    // word processors hold what they show. Windows refuses to replace such a file: the save fails with the
    // file's name and the earlier file stays as it was, with nothing left beside it. Elsewhere it is replaced.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Anfrage Müller-Lüdenscheidt.xml"));
    Inquiry earlier;
    FieldRules(earlier).ResetFields();
    SaveInquiryFile(earlier, path);
    const QByteArray before = readFile(path);
    Inquiry filled;
    fillFullInquiry(filled);

#ifdef Q_OS_WIN
    const HANDLE held = CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()),
                                    GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    QVERIFY(held != INVALID_HANDLE_VALUE);
    const auto release = qScopeGuard([held] { CloseHandle(held); });
    try {
        SaveInquiryFile(filled, path);
        QFAIL("no error");
    } catch (const LumoraError& error) {
        const QString head =
            QStringLiteral("Die Datei %1 kann nicht gespeichert werden:\n").arg(QDir::toNativeSeparators(path));
        QVERIFY2(error.message().startsWith(head) && error.message().size() > head.size(), qPrintable(error.message()));
    }
    QCOMPARE(readFile(path), before);
#else
    QFile held(path);
    QVERIFY(held.open(QIODevice::ReadOnly));
    SaveInquiryFile(filled, path);
    QCOMPARE(readFile(path), readFixture(QStringLiteral("inquiry/full.xml")));
    QCOMPARE(held.readAll(), before);
#endif
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(path).fileName()});
}

QTEST_GUILESS_MAIN(TestInquiryWriter)
#include "tst_inquirywriter.moc"
