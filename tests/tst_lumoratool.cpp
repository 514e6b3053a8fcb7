#include "InquiryTestSupport.h"
#include "ToolRun.h"

#include "file/InquiryFormat.h"
#include "file/PrintableText.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <unistd.h>
#else
#include <qt_windows.h>
#endif

// lumora-tool as a user and a script see it: the built program, its output, its exit status.
class TestLumoraTool : public QObject
{
    Q_OBJECT

private slots:
    void jsonPrintsTheFields_data();
    void jsonPrintsTheFields();
    void jsonAfterForeignFileOrError_data();
    void jsonAfterForeignFileOrError();
    void normalizeWritesTheProgramsLayout();
    void normalizeWritesNothingUnlessTheInputIsRead_data();
    void normalizeWritesNothingUnlessTheInputIsRead();
    void normalizeIntoMissingFolder();
    void everyCharacterIsKept();
    void wrongUsage_data();
    void wrongUsage();
    void help_data();
    void help();
    void helpIsOneLanguageInAlignedColumns();
    void version();
    void jsonPrintsNothingForAFileItCannotOpen_data();
    void jsonPrintsNothingForAFileItCannotOpen();
    void jsonAfterAnElementErrorIsUnchanged();

private:
    static QString jsonValue(const QByteArray& json, const QString& field);
};

// The value of one field in the JSON output, as text ("true" for a checked box).
QString TestLumoraTool::jsonValue(const QByteArray& json, const QString& field)
{
    const QJsonArray sheets = QJsonDocument::fromJson(json).object().value(QStringLiteral("sheets")).toArray();
    for (const QJsonValue& sheet : sheets) {
        for (const QJsonValue& entry : sheet.toObject().value(QStringLiteral("fields")).toArray()) {
            const QJsonObject object = entry.toObject();
            if (object.value(QStringLiteral("name")).toString() == field) {
                const QJsonValue value = object.value(QStringLiteral("value"));
                return value.isBool() ? (value.toBool() ? QStringLiteral("true") : QStringLiteral("false"))
                                      : value.toString();
            }
        }
    }
    return QStringLiteral("(missing)");
}

void TestLumoraTool::jsonPrintsTheFields_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");
    QTest::newRow("full inquiry") << "inquiry/full.xml"
                                  << "inquiry/full.json";
    QTest::newRow("the same, written by hand") << "inquiry/full-hand-made.xml"
                                               << "inquiry/full.json";
    QTest::newRow("untouched inquiry") << "inquiry/empty.xml"
                                       << "inquiry/empty.json";
}

void TestLumoraTool::jsonPrintsTheFields()
{
    QFETCH(QString, file);
    QFETCH(QString, expected);
    const ToolRun result = runTool({QStringLiteral("json"), fixturePath(file)});
    QCOMPARE(result.err, QString());
    QCOMPARE(result.status, 0);
    QCOMPARE(result.out, readFixture(expected));

    // The shape scripts rely on: seven sheets in order, every field with its four keys, colours on two memos.
    QJsonParseError error;
    const QJsonArray sheets = QJsonDocument::fromJson(result.out, &error).object().value("sheets").toArray();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QStringList names;
    int fields = 0;
    QStringList colored;
    for (const QJsonValue& sheet : sheets) {
        names << sheet.toObject().value("name").toString();
        for (const QJsonValue& field : sheet.toObject().value("fields").toArray()) {
            const QJsonObject object = field.toObject();
            ++fields;
            QVERIFY(object.value("name").isString() && object.value("kind").isString() &&
                    object.value("enabled").isBool());
            const bool checkable = object.value("kind") == "CheckBox" || object.value("kind") == "RadioButton";
            QVERIFY(checkable ? object.value("value").isBool() : object.value("value").isString());
            if (object.contains("color")) {
                colored << object.value("name").toString();
            }
        }
    }
    QCOMPARE(names, (QStringList{"tsStamm", "tsProblembeschreibung", "tsLoesung", "tsAltLoesung", "tsHintergrund",
                                 "tsRelevanz", "tsDokumente2"}));
    QCOMPARE(fields, 35);
    QCOMPARE(colored, (QStringList{"memHintergrundSonstigesKategorie", "memHintergrundSonstigesSachverhalt"}));
}

void TestLumoraTool::jsonAfterForeignFileOrError_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err");
    QTest::addColumn<QString>("ort");

    QTest::newRow("foreign format") << fixturePath("inquiry/reader/root-html.xml") << 1
                                    << QString::fromUtf8(InquiryFormat::ForeignFormatMessage) + "\n"
                                    << "";
    QTest::newRow("element that ends the reading") << fixturePath("inquiry/reader/comment-in-panel.xml") << 2
                                                   << "Linie 5: Dem Knoten #comment fehlt das Attribut \"name\".\n"
                                                   << "Berlin";
    QTest::newRow("not well-formed") << fixturePath("inquiry/reader/tag-mismatch.xml") << 2
                                     << "Start- und End-Tag passen nicht zueinander.\nLinie: 4\n"
                                        "    <Edit name=\"edStammOrt\"><Text>Berlin\n"
                                     << "";
}

void TestLumoraTool::jsonAfterForeignFileOrError()
{
    QFETCH(QString, file);
    QFETCH(int, status);
    QFETCH(QString, err);
    QFETCH(QString, ort);
    const ToolRun result = runTool({QStringLiteral("json"), file});
    QCOMPARE(result.status, status);
    QCOMPARE(result.err, err);
    // The fields as the window would hold them: what was applied before the error, on top of the reset.
    QCOMPARE(jsonValue(result.out, "edStammOrt"), ort);
    QCOMPARE(jsonValue(result.out, "memHintergrundSonstigesKategorie"), QString());
}

void TestLumoraTool::jsonPrintsNothingForAFileItCannotOpen_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QStringList>("launcher");

    const QString missing = QDir::temp().filePath("lumora-fehlt/anfrage.xml");
    QTest::newRow("missing file") << missing << missingFolderReason() << QStringList();
    QTest::newRow("folder") << fixturePath("inquiry") <<
#ifdef Q_OS_WIN
        qt_error_string(ERROR_ACCESS_DENIED)
#else
        QStringLiteral("Der Pfad ist ein Ordner.")
#endif
                            << QStringList();
    // A file name that holds control characters must not steer the terminal.
    const QString steering = QDir::temp().filePath(QStringLiteral("lumora-fehlt/\x1b[2J\ranfrage\u009b.xml"));
    QTest::newRow("control characters in the name") << steering << invalidNameReason() << QStringList();
#ifdef Q_OS_UNIX
    // Root reads every file: the tool then runs as nobody.
    const QStringList asNobody =
        ::geteuid() == 0 ? QStringList{"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"} : QStringList();
    QTest::newRow("no permission") << "" << QStringLiteral("Keine Berechtigung.") << asNobody;
#endif
}

// "json x.xml > x.json" in a script must not leave a plausible record of an empty inquiry behind when x.xml could
// not be read at all; the reason goes to stderr as ever.
void TestLumoraTool::jsonPrintsNothingForAFileItCannotOpen()
{
    QFETCH(QString, file);
    QFETCH(QString, reason);
    QFETCH(QStringList, launcher);
    QTemporaryDir dir;
    if (file.isEmpty()) {
        file = dir.filePath("geschuetzt.xml");
        QVERIFY(QFile::copy(fixturePath("inquiry/full.xml"), file));
        QVERIFY(QFile::setPermissions(file, QFileDevice::WriteOwner));
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7755)));
    }
    const ToolRun result = runTool({QStringLiteral("json"), file}, launcher);
    QCOMPARE(result.status, 2);
    QCOMPARE(result.out, QByteArray());
    QCOMPARE(result.err, "Die Datei " + printableText(QDir::toNativeSeparators(file)) +
                             " kann nicht gelesen werden:\n" + reason + "\n");
}

// Wherever the reader ran, json shows what the window holds, byte for byte as before: the fields read before an
// element error included.
void TestLumoraTool::jsonAfterAnElementErrorIsUnchanged()
{
    const ToolRun result = runTool({QStringLiteral("json"), fixturePath("inquiry/reader/comment-in-panel.xml")});
    QCOMPARE(result.status, 2);
    QCOMPARE(result.err, "Linie 5: Dem Knoten #comment fehlt das Attribut \"name\".\n");
    QCOMPARE(result.out, readFixture("inquiry/comment-in-panel.json"));
}

void TestLumoraTool::normalizeWritesTheProgramsLayout()
{
    QTemporaryDir dir;
    const QString out = dir.filePath("anfrage.xml");
    const ToolRun result = runTool({"normalize", fixturePath("inquiry/full-hand-made.xml"), out});
    QCOMPARE(result.err, QString());
    QCOMPARE(result.status, 0);
    QCOMPARE(result.out, QByteArray());
    QFile written(out);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), readFixture("inquiry/full.xml"));
}

void TestLumoraTool::normalizeWritesNothingUnlessTheInputIsRead_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err");
    QTest::newRow("foreign format") << "root-wrong-name.xml" << 1
                                    << QString::fromUtf8(InquiryFormat::ForeignFormatMessage) + "\n";
    QTest::newRow("element that ends the reading")
        << "combobox-without-value.xml" << 2
        << "Linie 5: Dem Element <ComboBox name=\"cmbStammAnrede\"> fehlt das Attribut \"value\".\n";
    QTest::newRow("not well-formed") << "cut-off.xml" << 2
                                     << "Das Dokument endet vorzeitig.\nLinie: 7\n"
                                        "    <ComboBox name=\"cmbStammAnrede\" valu\n";
    QTest::newRow("missing file") << "fehlt.xml" << 2
                                  << "Die Datei " + QDir::toNativeSeparators(fixturePath("inquiry/reader/fehlt.xml")) +
                                         " kann nicht gelesen werden:\n" + missingFileReason() + "\n";
}

void TestLumoraTool::normalizeWritesNothingUnlessTheInputIsRead()
{
    QFETCH(QString, file);
    QFETCH(int, status);
    QFETCH(QString, err);
    QTemporaryDir dir;
    const QString out = dir.filePath("anfrage.xml");
    const ToolRun result = runTool({"normalize", fixturePath("inquiry/reader/" + file), out});
    QCOMPARE(result.status, status);
    QCOMPARE(result.err, err);
    QVERIFY(!QFile::exists(out));
}

void TestLumoraTool::normalizeIntoMissingFolder()
{
    QTemporaryDir dir;
    const QString out = dir.filePath("fehlt/anfrage.xml");
    const ToolRun result = runTool({"normalize", fixturePath("inquiry/full.xml"), out});
    QCOMPARE(result.status, 2);
    QCOMPARE(result.err, "Die Datei " + QDir::toNativeSeparators(out) + " kann nicht gespeichert werden:\n" +
                             missingFolderReason() + "\n");
}

// What a file holds beyond Windows-1252 is shown by json and kept by normalize. The C1 controls come out of json
// as escapes, so that printing the output cannot steer a terminal; a JSON reader takes them back all the same.
void TestLumoraTool::everyCharacterIsKept()
{
    const QString text =
        QString::fromUtf16(u"β-Blocker ≥ 75 → ≈ ± Łř 中文 \U0001F600 e\u0301 75\u00a0J \u0085\u009b2J\u0090");
    QByteArray xml = readFixture("inquiry/full.xml");
    xml.replace("<Text>Düsseldorf</Text>", "<Text>" + text.toUtf8() + "</Text>");
    QTemporaryDir dir;
    const QString in = dir.filePath("zeichen.xml");
    QFile file(in);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(xml);
    file.close();

    const ToolRun json = runTool({QStringLiteral("json"), in});
    QCOMPARE(json.status, 0);
    QCOMPARE(jsonValue(json.out, "edStammOrt"), text);
    QVERIFY2(json.out.contains("β-Blocker ≥ 75 → ≈ ± Łř 中文 \xf0\x9f\x98\x80 e\xcc\x81 75\xc2\xa0J"),
             json.out.constData());
    QVERIFY2(json.out.contains("\\u0085\\u009b2J\\u0090"), json.out.constData());
    for (const char c1 : {'\x80', '\x85', '\x90', '\x9b', '\x9f'}) {
        QVERIFY(!json.out.contains(QByteArray("\xc2") + c1));
    }

    const QString out = dir.filePath("normalisiert.xml");
    const ToolRun normalize = runTool({QStringLiteral("normalize"), in, out});
    QCOMPARE(normalize.status, 0);
    QFile written(out);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), xml);
}

void TestLumoraTool::wrongUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("complaint");
    QTest::newRow("no command") << QStringList() << "lumora-tool: kein Befehl angegeben.\n";
    QTest::newRow("unknown command") << QStringList{"drucken"} << "lumora-tool: unbekannter Befehl \"drucken\".\n";
    QTest::newRow("json without file") << QStringList{"json"} << "lumora-tool: json erwartet genau eine Datei.\n";
    QTest::newRow("json with two files") << QStringList{"json", "a.xml", "b.xml"}
                                         << "lumora-tool: json erwartet genau eine Datei.\n";
    QTest::newRow("normalize without output")
        << QStringList{"normalize", "a.xml"}
        << "lumora-tool: normalize erwartet eine Eingabe- und eine Ausgabedatei.\n";
    QTest::newRow("an option for a command")
        << QStringList{"--pdfa"} << "lumora-tool: unbekannter Befehl \"--pdfa\".\n";
    QTest::newRow("help and more short options") << QStringList{"-hx"} << "lumora-tool: unbekannter Befehl \"-hx\".\n";
    QTest::newRow("end of options") << QStringList{"--", "json"} << "lumora-tool: unbekannter Befehl \"--\".\n";
}

void TestLumoraTool::wrongUsage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, complaint);
    const ToolRun result = runTool(arguments);
    QCOMPARE(result.status, 64);
    QCOMPARE(result.out, QByteArray());
    QVERIFY2(result.err.startsWith(complaint + "\nAufruf: lumora-tool"), qPrintable(result.err));
}

void TestLumoraTool::help_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("--help") << QStringList{"--help"};
    QTest::newRow("-h") << QStringList{"-h"};
    QTest::newRow("help") << QStringList{"help"};
    QTest::newRow("help before anything else") << QStringList{"-h", "--unbekannt", "json"};
}

void TestLumoraTool::help()
{
    QFETCH(QStringList, arguments);
    const ToolRun result = runTool(arguments);
    QCOMPARE(result.status, 0);
    QCOMPARE(result.err, QString());
    QVERIFY(result.out.startsWith("Aufruf: lumora-tool"));
    QVERIFY(result.out.contains("json DATEI"));
    QVERIFY(result.out.contains("normalize EIN AUS"));
    // A wrong call shows the same text after its complaint.
    QCOMPARE(runTool({"drucken"}).err,
             "lumora-tool: unbekannter Befehl \"drucken\".\n\n" + QString::fromUtf8(result.out));
}

// Every line fits a terminal of 80 columns, the descriptions start in one column, and no placeholder is English.
void TestLumoraTool::helpIsOneLanguageInAlignedColumns()
{
    const ToolRun result = runTool({QStringLiteral("--help")});
    const QStringList lines = QString::fromUtf8(result.out).split(QLatin1Char('\n'));
    constexpr qsizetype DescriptionColumn = 21;
    int rows = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        QVERIFY2(line.size() < 80, qPrintable(line));
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const char* english : {"FILE", "FILE...", "IN", "OUT", "DIR", "Usage:", "Commands:", "Options:"}) {
            QVERIFY2(!words.contains(QLatin1String(english)), qPrintable(line));
        }
        // A call or an option: two blanks in front, its description from the same column on, or on the next line
        // for a call too long for its column.
        if (!line.startsWith(QLatin1String("  ")) || line.at(2) == QLatin1Char(' ')) {
            continue;
        }
        ++rows;
        const QString description =
            line.size() > DescriptionColumn && line.at(DescriptionColumn - 1) == ' ' ? line : lines.value(i + 1);
        QVERIFY2(description.size() > DescriptionColumn && description.at(DescriptionColumn - 1) == QLatin1Char(' ') &&
                     description.at(DescriptionColumn) != QLatin1Char(' '),
                 qPrintable(line));
    }
    QVERIFY(rows >= 8);
    QVERIFY(result.out.contains("  pdf --out-dir ORDNER DATEI...\n"));
}

// The version of the project, as the installer and the window know it.
void TestLumoraTool::version()
{
    const ToolRun result = runTool({QStringLiteral("--version")});
    QCOMPARE(result.status, 0);
    QCOMPARE(result.err, QString());
    QCOMPARE(result.out, QByteArray("lumora-tool 1.3.0\n"));
}

QTEST_GUILESS_MAIN(TestLumoraTool)
#include "tst_lumoratool.moc"
