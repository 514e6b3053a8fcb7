#include "InquiryTestSupport.h"

#include "core/LumoraError.h"
#include "file/InquiryFormat.h"
#include "file/InquiryReader.h"
#include "file/MarkupScanner.h"
#include "inquiry/FieldRules.h"
#include "inquiry/Inquiry.h"

#include <QDir>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sys/stat.h>
#endif

class TestInquiryReader : public QObject
{
    Q_OBJECT

private slots:
    void readerCases_data();
    void readerCases();
    void filesThatCannotBeRead_data();
    void filesThatCannotBeRead();
    void lineOfInvalidUtf8_data();
    void lineOfInvalidUtf8();
    void unpairedSurrogates_data();
    void unpairedSurrogates();
    void deeplyNestedElements_data();
    void deeplyNestedElements();
    void costlyMarkup_data();
    void costlyMarkup();
    void declaredEncodings_data();
    void declaredEncodings();
    void parsedMarkupChecked_data();
    void parsedMarkupChecked();
    void controlCharactersInMessages();
    void fileOf100MegabytesCutOff();

private:
    // Resets, reads, and reports "read", "foreign" or "error" with the message and the fields changed.
    static void load(const QString& path, QString& outcome, QString& message, QStringList& changes);
    // The same for a file that holds content.
    static void loadContent(const QByteArray& content, QString& outcome, QString& message, QStringList& changes);
};

void TestInquiryReader::load(const QString& path, QString& outcome, QString& message, QStringList& changes)
{
    Inquiry inquiry;
    FieldRules(inquiry).ResetFields();
    try {
        const LoadResult result = LoadInquiryFile(inquiry, path);
        outcome = result.outcome == LoadResult::Outcome::Read ? QStringLiteral("read") : QStringLiteral("foreign");
        message = result.message;
    } catch (const LumoraError& error) {
        outcome = QStringLiteral("error");
        message = error.message();
    }
    changes = changedFields(inquiry);
}

void TestInquiryReader::loadContent(const QByteArray& content, QString& outcome, QString& message, QStringList& changes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("anfrage.xml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
        qWarning("cannot write %s", qPrintable(path));
    }
    file.close();
    load(path, outcome, message, changes);
}

void TestInquiryReader::readerCases_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("changes");

    const QString foreign = QString::fromUtf8(InquiryFormat::ForeignFormatMessage);
    const QStringList berlin{QStringLiteral("edStammOrt=Berlin")};
    const auto row = [](const char* fixture) -> QTestData& {
        return QTest::newRow(fixture) << QString::fromLatin1(fixture);
    };

    // The root
    row("root-without-namespace.xml") << "read"
                                      << "" << berlin;
    row("root-other-namespace.xml") << "read"
                                    << "" << berlin;
    row("root-wrong-name.xml") << "foreign" << foreign << QStringList();
    row("root-version-1.1.xml") << "foreign" << foreign << QStringList();
    row("root-version-1.00.xml") << "foreign" << foreign << QStringList();
    row("root-without-version.xml") << "foreign" << foreign << QStringList();
    row("root-prefixed.xml") << "foreign" << foreign << QStringList();
    row("root-html.xml") << "foreign" << foreign << QStringList();
    row("byte-order-mark.xml") << "read"
                               << "" << berlin;
    row("latin1-declared.xml") << "read"
                               << "" << QStringList{"edStammOrt=Köln"};

    // Panels and names
    row("panels-renamed.xml") << "read"
                              << ""
                              << QStringList{"cmbStammAnrede=Herr", "edStammOrt=Berlin", "memLoesungsansatz=Lösung",
                                             "edRelevanzAnzahlKliniken=7"};
    row("panels-merged.xml") << "read"
                             << ""
                             << QStringList{"edStammOrt=Berlin", "memProblembeschreibung=Problem",
                                            "edRelevanzAnzahlDiesesJahr=3", "cbDokumenteAnonymisiert=Ja"};
    row("name-in-capitals.xml") << "read"
                                << "" << QStringList{"edStammOrt=Berlin", "cbDokumenteAnonymisiert=Ja"};
    row("names-of-no-field.xml") << "read"
                                 << "" << QStringList();
    row("field-named-twice.xml") << "read"
                                 << "" << QStringList{"edStammOrt=Potsdam"};
    row("comment-under-root.xml") << "read"
                                  << "" << berlin;

    // Values and the rules of sheet 5
    row("checkbox-values.xml") << "read"
                               << "" << QStringList{"cbDokumenteAnonymisiert=Ja"};
    row("radio-buttons-in-turn.xml") << "read"
                                     << "" << QStringList{"rbHintergrundGruppierung=Ja"};
    row("category-sonstiges.xml") << "read"
                                  << ""
                                  << QStringList{"memHintergrundSonstigesKategorie=Eigene Kategorie",
                                                 "memHintergrundSonstigesKategorie:enabled",
                                                 "memHintergrundSonstigesKategorie:#ffffff",
                                                 "rbHintergrundKategorieSonstiges=Ja"};
    row("reason-sonstiges.xml") << "read"
                                << ""
                                << QStringList{"cbHintergrundSonstigesSachverhalt=Ja",
                                               "memHintergrundSonstigesSachverhalt:enabled",
                                               "memHintergrundSonstigesSachverhalt:#ffffff"};
    row("both-difficult-boxes.xml") << "read"
                                    << ""
                                    << QStringList{"cbHintergrundEinzelfall=Ja", "cbHintergrundEinzelfall:disabled",
                                                   "cbHintergrundHaeufigerSachverhalt=Ja",
                                                   "cbHintergrundHaeufigerSachverhalt:disabled"};
    row("dispute-then-assurance.xml") << "read"
                                      << ""
                                      << QStringList{"cbHintergrundStrittigerSachverhalt=Ja",
                                                     "cbHintergrundKeinStreitfall=Ja",
                                                     "cbHintergrundKeinStreitfall:disabled"};
    row("assurance-then-dispute.xml") << "read"
                                      << ""
                                      << QStringList{"cbHintergrundAktuellerRechtsstreit=Ja",
                                                     "cbHintergrundKeinStreitfall:disabled"};

    // Texts
    row("cdata.xml") << "read"
                     << "" << QStringList{"edStammOrt=a < b & c", "memDokumente=  Zeile 1\r\nZeile 2  "};
    row("whitespace-only-text.xml") << "read"
                                    << "" << QStringList{"edStammOrt=  Berlin  "};
    row("no-break-space-only.xml") << "read"
                                   << "" << QStringList{"edStammTitel=\u00a0"};
    row("memo-line-breaks.xml") << "read"
                                << "" << QStringList{"memDokumente=eins\r\nzwei\r\ndrei\r\nvier\r\nfünf\r\n"};
    row("text-without-text-element.xml") << "read"
                                         << "" << QStringList{"edStammOrt=Berlin", "memDokumente=Arztbrief"};
    row("outside-windows-1252.xml") << "read"
                                    << "" << QStringList{"cmbStammAnrede=Ω", "edStammOrt=Köln → Bonn 😀 € Œ"};

    // Elements that end the reading; what stands before them is applied
    row("comment-in-panel.xml") << "error"
                                << "Linie 5: Dem Knoten #comment fehlt das Attribut \"name\"." << berlin;
    row("element-without-name.xml") << "error"
                                    << "Linie 5: Dem Knoten <Edit> fehlt das Attribut \"name\"." << berlin;
    row("text-holding-element.xml")
        << "error"
        << "Linie 5: Das Element <Text> für das Feld edStammPLZ enthält nicht genau einen Textknoten." << berlin;
    row("text-two-nodes.xml") << "error"
                              << "Linie 4: Das Element <Text> für das Feld edStammOrt enthält nicht genau einen "
                                 "Textknoten."
                              << QStringList();
    row("combobox-without-value.xml") << "error"
                                      << "Linie 5: Dem Element <ComboBox name=\"cmbStammAnrede\"> fehlt das Attribut "
                                         "\"value\"."
                                      << berlin;
    row("comment-before-text.xml") << "error"
                                   << "Linie 5: Der Knoten #comment für das Feld edStammOrt ist kein Text."
                                   << QStringList{"edStammPLZ=10115"};
    // The document type is not loaded, so the entity stays an unresolved reference, which is no text.
    row("external-dtd.xml")
        << "error"
        << "Linie 6: Das Element <Text> für das Feld edStammOrt enthält nicht genau einen Textknoten."
        << QStringList{"edStammPLZ=10115"};
    row("checkbox-element-for-edit.xml") << "error"
                                         << "Linie 5: Das Element <CheckBox name=\"edStammOrt\"> hat keinen Kindknoten."
                                         << QStringList{"cbDokumenteAnonymisiert=Ja"};

    // Files the parser refuses: nothing is taken
    row("empty.xml") << "error"
                     << "Das Dokument endet vorzeitig.\nLinie: 1\n"
                     << QStringList();
    row("cut-off.xml") << "error"
                       << "Das Dokument endet vorzeitig.\nLinie: 7\n    <ComboBox name=\"cmbStammAnrede\" valu"
                       << QStringList();
    row("invalid-utf8.xml") << "error"
                            << "Der Inhalt ist nicht in der Zeichenkodierung der Datei geschrieben.\nLinie: 4\n"
                               "    <Edit name=\"edStammOrt\"><Text>K\ufffdln</"
                            << QStringList();
    row("binary.png") << "error"
                      << "Der Inhalt ist nicht in der Zeichenkodierung der Datei geschrieben.\nLinie: 1\n\ufffdPNG"
                      << QStringList();
    row("tag-mismatch.xml") << "error"
                            << "Start- und End-Tag passen nicht zueinander.\nLinie: 4\n"
                               "    <Edit name=\"edStammOrt\"><Text>Berlin"
                            << QStringList();
    // An inquiry needs no entities of its own: a file that declares any is refused before they can expand or be
    // fetched. External document types are never loaded (see also external-dtd.xml above).
    const QString entities = QStringLiteral("Die Datei deklariert Entitäten (<!ENTITY ...>); Anfragedateien "
                                            "enthalten keine.\nLinie: 3\n");
    row("internal-entity.xml") << "error" << entities + "  <!ENTITY ort \"Berlin\">" << QStringList();
    row("external-entity.xml") << "error" << entities + "  <!ENTITY geheim SYSTEM \"secret.txt\">" << QStringList();
    row("entity-bomb.xml") << "error" << entities + "  <!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaa" << QStringList();
    row("undeclared-entity.xml") << "error"
                                 << "Die Entität „ouml“ ist nicht deklariert.\nLinie: 4\n"
                                    "    <Edit name=\"edStammOrt\"><Text>&ouml;"
                                 << QStringList();
    row("error-after-foreign-root.xml") << "error"
                                        << "Start- und End-Tag passen nicht zueinander.\nLinie: 3\n</html>"
                                        << QStringList();
}

void TestInquiryReader::readerCases()
{
    QFETCH(QString, fixture);
    QFETCH(QString, outcome);
    QFETCH(QString, message);
    QFETCH(QStringList, changes);

    QString gotOutcome;
    QString gotMessage;
    QStringList gotChanges;
    load(fixturePath(QStringLiteral("inquiry/reader/") + fixture), gotOutcome, gotMessage, gotChanges);
    QCOMPARE(gotOutcome, outcome);
    QCOMPARE(gotMessage, message);
    QCOMPARE(gotChanges, changes);
}

void TestInquiryReader::filesThatCannotBeRead_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    // The program's German for errno, or on Windows the system's own text.
    QTest::newRow("missing file") << "fehlt.xml" << missingFileReason();
#ifdef Q_OS_WIN
    QTest::newRow("folder") << "ordner.xml" << qt_error_string(ERROR_ACCESS_DENIED);
#else
    QTest::newRow("folder") << "ordner.xml"
                            << "Der Pfad ist ein Ordner.";
#endif
    QTest::newRow("pipe") << "pipe.xml"
                          << "keine gewöhnliche Datei";
}

void TestInquiryReader::filesThatCannotBeRead()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("ordner.xml")));
#ifdef Q_OS_WIN
    if (name == QLatin1String("pipe.xml")) {
        QSKIP("Windows has no named pipes in the file system");
    }
#else
    QCOMPARE(mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe.xml"))).constData(), 0600), 0);
#endif

    const QString path = dir.filePath(name);
    QString outcome;
    QString message;
    QStringList changes;
    load(path, outcome, message, changes);
    QCOMPARE(outcome, QStringLiteral("error"));
    QCOMPARE(message,
             QStringLiteral("Die Datei %1 kann nicht gelesen werden:\n%2").arg(QDir::toNativeSeparators(path), reason));
    QCOMPARE(changes, QStringList());
}

// The parser names the start of the block it was decoding; the message names the line of the bytes that are not
// UTF-8, whatever kind of fault they are and whatever the line ends.
void TestInquiryReader::lineOfInvalidUtf8_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("line");

    const auto inquiry = [](const QByteArray& ort, const QByteArray& lineEnd) {
        return "<?xml version=\"1.0\"?>" + lineEnd + "<ANFRAGE version=\"1.0\">" + lineEnd + "<panel>" + lineEnd +
               "<Edit name=\"edStammStrasse\"><Text>Hauptstra\xc3\x9f"
               "e 1</Text></Edit>" +
               lineEnd + "<Edit name=\"edStammOrt\"><Text>" + ort + "</Text></Edit>" + lineEnd + "</panel>" + lineEnd +
               "</ANFRAGE>" + lineEnd;
    };
    QTest::newRow("stray continuation byte") << inquiry("K\x80ln", "\n") << 5;
    QTest::newRow("overlong form") << inquiry("K\xc0\xafln", "\n") << 5;
    QTest::newRow("surrogate") << inquiry("K\xed\xa0\x80ln", "\n") << 5;
    QTest::newRow("beyond U+10FFFF") << inquiry("K\xf4\x90\x80\x80ln", "\n") << 5;
    QTest::newRow("sequence ended by a line break") << inquiry("K\xc3\nln", "\n") << 5;
    QTest::newRow("CR LF line ends") << inquiry("K\x80ln", "\r\n") << 5;
    QTest::newRow("CR line ends") << inquiry("K\x80ln", "\r") << 5;
    QTest::newRow("on the first line") << QByteArray("<?xml version=\"1.0\"?><ANFRAGE version=\"1.0\">\xff</ANFRAGE>")
                                       << 1;
}

void TestInquiryReader::lineOfInvalidUtf8()
{
    QFETCH(QByteArray, content);
    QFETCH(int, line);
    QString outcome;
    QString message;
    QStringList changes;
    loadContent(content, outcome, message, changes);
    QCOMPARE(outcome, QStringLiteral("error"));
    QVERIFY2(message.startsWith(
                 QStringLiteral("Der Inhalt ist nicht in der Zeichenkodierung der Datei geschrieben.\nLinie: %1\n")
                     .arg(line)),
             qPrintable(message));
    QCOMPARE(changes, QStringList());
}

// UTF-16 and UTF-32 files are held to characters as UTF-8 ones are: a lone half of a surrogate pair is refused at
// its line, since it is no character and a save could only write it as "?".
void TestInquiryReader::unpairedSurrogates_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");

    const auto encoded = [](std::initializer_list<char32_t> ort, int unitSize, bool bigEndian) {
        QList<char32_t> units;
        const auto add = [&units](const char* text) {
            for (const char* c = text; *c; ++c) {
                units << char32_t(uchar(*c));
            }
        };
        add("<?xml version=\"1.0\"?>\n<ANFRAGE version=\"1.0\">\n<panel>\n<Edit name=\"edStammOrt\"><Text>K");
        units << ort;
        add("ln</Text></Edit>\n</panel>\n</ANFRAGE>\n");
        QByteArray bytes;
        for (const char32_t unit : units) {
            for (int k = 0; k < unitSize; ++k) {
                bytes += char(unit >> (8 * (bigEndian ? unitSize - 1 - k : k)));
            }
        }
        return bytes;
    };
    const QString refused =
        QStringLiteral("Der Inhalt ist nicht in der Zeichenkodierung der Datei geschrieben.\nLinie: 4\n");
    QTest::newRow("UTF-16BE, pair") << encoded({0xD83D, 0xDE00}, 2, true) << QString();
    QTest::newRow("UTF-16LE, pair") << encoded({0xD83D, 0xDE00}, 2, false) << QString();
    QTest::newRow("UTF-16BE, first half alone") << encoded({0xD83D}, 2, true) << refused;
    QTest::newRow("UTF-16LE, second half alone") << encoded({0xDE00}, 2, false) << refused;
    QTest::newRow("UTF-16BE, halves swapped") << encoded({0xDE00, 0xD83D}, 2, true) << refused;
    QTest::newRow("UTF-16BE, first half twice") << encoded({0xD83D, 0xD83D, 0xDE00}, 2, true) << refused;
    QTest::newRow("UTF-32BE, character") << encoded({0x1F600}, 4, true) << QString();
    QTest::newRow("UTF-32LE, half of a pair") << encoded({0xD800}, 4, false) << refused;
    QTest::newRow("UTF-32BE, beyond U+10FFFF") << encoded({0x110000}, 4, true) << refused;
    // CESU-8 spells each half of a pair as a character of its own, and its decoder passes a lone half on.
    const auto cesu8 = [](const QByteArray& ort) {
        return "<?xml version=\"1.0\" encoding=\"CESU-8\"?>\n<ANFRAGE version=\"1.0\">\n<panel>\n"
               "<Edit name=\"edStammOrt\"><Text>K" +
               ort + "ln</Text></Edit>\n</panel>\n</ANFRAGE>\n";
    };
    if (QStringDecoder("CESU-8").isValid()) {
        QTest::newRow("CESU-8, pair") << cesu8("\xed\xa0\xbd\xed\xb8\x80") << QString();
        QTest::newRow("CESU-8, first half alone") << cesu8("\xed\xa0\xbd") << refused;
        QTest::newRow("CESU-8, second half alone") << cesu8("\xed\xb8\x80") << refused;
    }
}

void TestInquiryReader::unpairedSurrogates()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    QString outcome;
    QString gotMessage;
    QStringList changes;
    loadContent(content, outcome, gotMessage, changes);
    if (message.isEmpty()) {
        QCOMPARE(outcome, QStringLiteral("read"));
        QCOMPARE(changes, QStringList{QString::fromUtf16(u"edStammOrt=K\U0001F600ln")});
    } else {
        QCOMPARE(outcome, QStringLiteral("error"));
        QVERIFY2(gotMessage.startsWith(message), qPrintable(gotMessage));
        QCOMPARE(changes, QStringList());
    }
}

void TestInquiryReader::deeplyNestedElements_data()
{
    constexpr int depth = 200000;
    const QByteArray open = QByteArray("<a>").repeated(depth);
    const QByteArray close = QByteArray("</a>").repeated(depth);
    const QByteArray head = "<?xml version=\"1.0\"?>\n<ANFRAGE version=\"1.0\">\n";

    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    QTest::newRow("inside a Text element")
        << head + "<panel><Edit name=\"edStammOrt\"><Text>" + open + close + "</Text></Edit></panel>\n</ANFRAGE>\n"
        << "Linie 3: Das Element <Text> für das Feld edStammOrt enthält nicht genau einen Textknoten.";
    QTest::newRow("inside a panel") << head + "<panel>" + open + close + "</panel>\n</ANFRAGE>\n"
                                    << "Linie 3: Dem Knoten <a> fehlt das Attribut \"name\".";
    QTest::newRow("never closed")
        << head + open << "Das Dokument endet vorzeitig.\nLinie: 3\n<a><a><a><a><a><a><a><a><a><a><a><a><a><";
}

void TestInquiryReader::deeplyNestedElements()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    QString outcome;
    QString gotMessage;
    QStringList changes;
    loadContent(content, outcome, gotMessage, changes);
    QCOMPARE(outcome, QStringLiteral("error"));
    QCOMPARE(gotMessage, message);
    QCOMPARE(changes, QStringList());
}

// Markup that would cost the parser far more than its size is refused before the parser sees it; what lies just
// inside the bounds, or only looks like such markup, is read.
void TestInquiryReader::costlyMarkup_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("changes");

    const QByteArray head = "<?xml version=\"1.0\"?>\n";
    const QByteArray ort = "<panel><Edit name=\"edStammOrt\"><Text>Berlin</Text></Edit></panel>";
    const QByteArray inquiry = head + "<ANFRAGE version=\"1.0\">\n" + ort + "\n</ANFRAGE>\n";
    const QStringList berlin{QStringLiteral("edStammOrt=Berlin")};
    const auto attributes = [](int count, const char* name) {
        QByteArray text;
        for (int i = 0; i < count; ++i) {
            // A namespace prefix must not be bound to an empty name.
            text += ' ' + QByteArray(name) + QByteArray::number(i) + (name[0] == 'x' ? "=\"u\"" : "=\"\"");
        }
        return text;
    };
    const QString tooManyAttributes = QStringLiteral("Ein Element hat mehr als 100 Attribute; Elemente einer "
                                                     "Anfragedatei haben höchstens zwei.\nLinie: 2\n");
    const QString tooManyNamespaces = QStringLiteral("Mehr als 100 Namensräume sind zugleich deklariert; eine "
                                                     "Anfragedatei deklariert einen.\nLinie: %1\n");

    QTest::newRow("100,000 attributes") << head + "<ANFRAGE version=\"1.0\"" + attributes(100000, "a") + ">\n" + ort
                                        << "error"
                                        << tooManyAttributes + "<ANFRAGE version=\"1.0\" a0=\"\" a1=\"\" a2=\"\""
                                        << QStringList();
    QTest::newRow("101 attributes") << head + "<ANFRAGE version=\"1.0\"" + attributes(100, "a") + ">\n" + ort +
                                           "</ANFRAGE>"
                                    << "error" << tooManyAttributes + "<ANFRAGE version=\"1.0\" a0=\"\" a1=\"\" a2=\"\""
                                    << QStringList();
    QTest::newRow("100 attributes") << head + "<ANFRAGE version=\"1.0\"" + attributes(99, "a") + ">\n" + ort +
                                           "</ANFRAGE>"
                                    << "read"
                                    << "" << berlin;
    const QString utf16 =
        QString::fromLatin1(head + "<ANFRAGE version=\"1.0\"" + attributes(100, "a") + ">\n" + ort + "</ANFRAGE>");
    QTest::newRow("101 attributes in UTF-16")
        << "\xff\xfe" + QByteArray(reinterpret_cast<const char*>(utf16.utf16()), utf16.size() * 2) << "error"
        << tooManyAttributes << QStringList();
    QTest::newRow("equals signs in text, comments and values")
        << head + "<ANFRAGE version=\"1.0\">\n<!-- " + QByteArray(500, '=') + " --><panel a=\"" + QByteArray(500, '=') +
               "\"><Edit name=\"edStammOrt\"><Text>" + QByteArray(500, '=') + "</Text></Edit></panel></ANFRAGE>"
        << "read"
        << "" << QStringList{QStringLiteral("edStammOrt=") + QString(500, QLatin1Char('='))};
    QTest::newRow("101 namespaces in force")
        << head + "<ANFRAGE version=\"1.0\"" + attributes(60, "xmlns:p") + ">\n<panel" + attributes(40, "xmlns:q") +
               "/>\n<panel" + attributes(40, "xmlns:q") + ">\n<Edit" + attributes(1, "xmlns:r") + "/>"
        << "error" << tooManyNamespaces.arg(5) + "<Edit xmlns:r0=\"u\"/>" << QStringList();
    QTest::newRow("namespaces of closed elements no longer count")
        << head + "<ANFRAGE version=\"1.0\">\n" + QByteArray("<x" + attributes(60, "xmlns:p") + "></x>").repeated(50) +
               ort + "</ANFRAGE>"
        << "read"
        << "" << berlin;
    QTest::newRow("attribute list declared")
        << head + "<!DOCTYPE ANFRAGE [\n<!ATTLIST Edit x CDATA \"1\">\n]>\n" + inquiry.mid(head.size()) << "error"
        << "Die Datei deklariert Attributlisten (<!ATTLIST ...>); Anfragedateien enthalten keine.\nLinie: 3\n"
           "<!ATTLIST Edit x CDATA \"1\">"
        << QStringList();
    QTest::newRow("document type with an element declaration and comments")
        << head +
               "<!DOCTYPE ANFRAGE SYSTEM \"a]>.dtd\" [\n<!ELEMENT ANFRAGE ANY>\n<!-- <!ENTITY x \"y\"> -->\n"
               "<?pi <!ATTLIST ?>\n]>\n" +
               inquiry.mid(head.size())
        << "read"
        << "" << berlin;
    QTest::newRow("declarations inside a CDATA section are text")
        << head +
               "<ANFRAGE version=\"1.0\">\n<panel><Edit name=\"edStammOrt\"><Text><![CDATA[<!ENTITY x \"y\">"
               "<a" +
               attributes(200, "a") + ">]]></Text></Edit></panel></ANFRAGE>"
        << "read"
        << "" << QStringList{QString::fromLatin1("edStammOrt=<!ENTITY x \"y\"><a" + attributes(200, "a") + ">")};
}

void TestInquiryReader::costlyMarkup()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, outcome);
    QFETCH(QString, message);
    QFETCH(QStringList, changes);
    QString gotOutcome;
    QString gotMessage;
    QStringList gotChanges;
    loadContent(content, gotOutcome, gotMessage, gotChanges);
    QCOMPARE(gotOutcome, outcome);
    // A message given without its source line (the one of a UTF-16 file is not decoded) is compared up to it.
    QCOMPARE(message.endsWith(QLatin1Char('\n')) ? gotMessage.left(message.size()) : gotMessage, message);
    QCOMPARE(gotChanges, changes);
}

// The parser decodes with the encoding the declaration names; the scanner must see the markup it reads. Encodings that
// keep ASCII's bytes and UTF-16 as the file is written are read (Latin-1: latin1-declared.xml above); an encoding that
// writes markup otherwise is refused before the parser sees what it would hide, and so is one that does not fit the
// file's first bytes or is unknown.
void TestInquiryReader::declaredEncodings_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("changes");

    const auto row = [](const char* fixture) -> QTestData& {
        return QTest::newRow(fixture) << QString::fromLatin1(fixture);
    };
    const QStringList koeln{QStringLiteral("edStammOrt=Köln")};
    const QString notAscii =
        QStringLiteral("Die Datei deklariert die Zeichenkodierung „%1“, in der Zeichen wie < und & "
                       "nicht als ihre ASCII-Bytes stehen; Anfragedateien sind in UTF-8 "
                       "geschrieben.\nLinie: 1\n%2");
    const QString unsupported =
        QStringLiteral("Die Datei deklariert die Zeichenkodierung „%1“, die nicht unterstützt wird; Anfragedateien "
                       "sind in UTF-8 geschrieben.\nLinie: 1\n%2");
    // An encoding that hides markup is refused for that where Qt can decode it, and as not supported where it
    // cannot (Qt for Windows knows only the Unicode encodings and Latin-1).
    const auto hiding = [&notAscii, &unsupported](const char* name, const char* line) {
        return (QStringDecoder(name).isValid() ? notAscii : unsupported).arg(QLatin1String(name), QLatin1String(line));
    };
    const QString notFitting =
        QStringLiteral("Die Zeichenkodierung „%1“, die die Datei deklariert, passt nicht zu ihren ersten Bytes (%2).\n"
                       "Linie: 1\n");

    row("encoding-utf-8.xml") << "read"
                              << "" << koeln;
    row("encoding-windows-1252.xml") << "read"
                                     << "" << QStringList{"edStammOrt=€ 5 für Köln"};
    // An error in a Windows-1252 file shows its line as written.
    row("encoding-cp1252-error.xml")
        << "error"
        << "Start- und End-Tag passen nicht zueinander.\nLinie: 8\n      <Text>Straße “neu”</Tex>" << QStringList();
    row("encoding-utf-16le-bom.xml") << "read"
                                     << "" << koeln;
    row("encoding-utf-16be-bom.xml") << "read"
                                     << "" << koeln;
    row("encoding-utf-16le.xml") << "read"
                                 << "" << koeln;
    row("encoding-utf-16be.xml") << "read"
                                 << "" << koeln;

    row("encoding-utf-7.xml") << "error" << hiding("UTF-7", "<?xml version='1.0' encoding = 'UTF-7' ?")
                              << QStringList();
    // UTF-7 carries an entity declaration and a tag with 101 attributes in base64.
    row("encoding-utf-7-entities.xml") << "error" << hiding("UTF-7", "<?xml version=\"1.0\" encoding=\"UTF-7\"?>")
                                       << QStringList();
    row("encoding-utf-7-attributes.xml") << "error" << hiding("UTF-7", "<?xml version=\"1.0\" encoding=\"UTF-7\"?>")
                                         << QStringList();
    // Shift_JIS takes ASCII bytes into its double-byte characters.
    row("encoding-shift-jis.xml") << "error" << hiding("Shift_JIS", "<?xml version=\"1.0\" encoding=\"Shift_JIS\"")
                                  << QStringList();
    row("encoding-utf-8-declared-utf-16.xml")
        << "error" << notAscii.arg("UTF-16", "<?xml version=\"1.0\" encoding=\"UTF-16\"?>") << QStringList();
    // Without a byte-order mark, UTF-16 is read in the machine's byte order.
    row("encoding-utf-16be-declared-utf-16.xml") << "error" << notFitting.arg("UTF-16", "UTF-16BE") << QStringList();
    row("encoding-unknown.xml") << "error"
                                << unsupported.arg("X-UNBEKANNT", "<?xml version=\"1.0\" encoding=\"X-UNBEKANN")
                                << QStringList();
}

void TestInquiryReader::declaredEncodings()
{
    QFETCH(QString, fixture);
    QFETCH(QString, outcome);
    QFETCH(QString, message);
    QFETCH(QStringList, changes);
    QString gotOutcome;
    QString gotMessage;
    QStringList gotChanges;
    load(fixturePath(QStringLiteral("inquiry/reader/") + fixture), gotOutcome, gotMessage, gotChanges);
    QCOMPARE(gotOutcome, outcome);
    // A message given without its source line (the one of a UTF-16 file is not decoded) is compared up to it.
    QCOMPARE(message.endsWith(QLatin1Char('\n')) ? gotMessage.left(message.size()) : gotMessage, message);
    QCOMPARE(gotChanges, changes);
}

// Behind the parser the same bounds hold for what it reports, so that a construct the scan missed still ends the
// reading; the scan is left out here.
void TestInquiryReader::parsedMarkupChecked_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("refusal");

    const auto attributes = [](int count, const char* name) {
        QByteArray text;
        for (int i = 0; i < count; ++i) {
            text += ' ' + QByteArray(name) + QByteArray::number(i) + "=\"u\"";
        }
        return text;
    };
    QTest::newRow("entity declared")
        << QByteArray("<!DOCTYPE a [<!ENTITY e \"x\">]><a/>")
        << "Die Datei deklariert Entitäten (<!ENTITY ...>); Anfragedateien enthalten keine.";
    QTest::newRow("document type without entities") << QByteArray("<!DOCTYPE a [<!ELEMENT a ANY>]><a/>") << "";
    QTest::newRow("100 attributes") << "<a" + attributes(99, "a") + attributes(1, "xmlns:p") + "/>"
                                    << "";
    QTest::newRow("101 attributes, one a namespace declaration")
        << "<a" + attributes(100, "a") + attributes(1, "xmlns:p") + "/>"
        << "Ein Element hat mehr als 100 Attribute; Elemente einer Anfragedatei haben höchstens zwei.";
    QTest::newRow("101 namespaces in force")
        << "<a" + attributes(60, "xmlns:p") + "><b" + attributes(41, "xmlns:q") + "/></a>"
        << "Mehr als 100 Namensräume sind zugleich deklariert; eine Anfragedatei deklariert einen.";
    QTest::newRow("namespaces of closed elements no longer count")
        << "<a" + attributes(60, "xmlns:p") + "><b" + attributes(40, "xmlns:q") + "/><b" + attributes(40, "xmlns:q") +
               "/></a>"
        << "";
}

void TestInquiryReader::parsedMarkupChecked()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, refusal);
    QXmlStreamReader xml(content);
    MarkupScanner scanner;
    while (!xml.atEnd() && scanner.check(xml)) {
        xml.readNext();
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(scanner.refusal(), refusal);
    QCOMPARE(scanner.refusedAfterParsing(), !refusal.isEmpty());
}

// A message quotes the line of the file where reading stopped; the file's control characters must not reach the
// terminal or the message box as they are.
void TestInquiryReader::controlCharactersInMessages()
{
    QString outcome;
    QString message;
    QStringList changes;
    loadContent("<?xml version=\"1.0\"?>\n<ANFRAGE version=\"1.0\">\n<panel>\xc2\x9b"
                "2J\x1b]0;x\x07\r</x>\n",
                outcome, message, changes);
    QCOMPARE(outcome, QStringLiteral("error"));
    QCOMPARE(message.section(QLatin1Char('\n'), 2), QStringLiteral("<panel>?2J?]0;x?"));
}

void TestInquiryReader::fileOf100MegabytesCutOff()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gross.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ANFRAGE version=\"1.0\">\r\n<panel>\r\n"
               "<Memo name=\"memDokumente\"><Text>");
    const QByteArray line = QByteArray("Zeile für Zeile, ein Memo von hundert Megabyte, das mitten im Text aufhört.")
                                .leftJustified(98, '.') +
                            "\r\n";
    const int lines = 100 * 1024 * 1024 / line.size();
    for (int i = 0; i < lines; ++i) {
        file.write(line);
    }
    file.close();

    QString outcome;
    QString message;
    QStringList changes;
    load(path, outcome, message, changes);
    QCOMPARE(outcome, QStringLiteral("error"));
    QCOMPARE(message, QStringLiteral("Das Dokument endet vorzeitig.\nLinie: %1\n").arg(lines + 4));
    QCOMPARE(changes, QStringList());
}

QTEST_GUILESS_MAIN(TestInquiryReader)
#include "tst_inquiryreader.moc"
