#include "core/GermanMessages.h"
#include "core/LumoraError.h"
#include "file/InquiryReader.h"
#include "inquiry/Inquiry.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTest>
#include <QTranslator>

#include <cerrno>

// What the system and Qt report reaches the user in the program's German, whichever language the system speaks and
// whichever translation of Qt is installed.
class TestGermanMessages : public QObject
{
    Q_OBJECT

private slots:
    void systemErrors_data();
    void systemErrors();
    void unknownSystemError();
    void qtFileTexts();
    void parserMessages_data();
    void parserMessages();
    void parserMessagesUnderQtsGermanTranslation_data();
    void parserMessagesUnderQtsGermanTranslation();
    void expectedLists_data();
    void expectedLists();
    void unknownParserMessage();

private:
    static QString parserMessage(const QByteArray& document);
};

// The first line of the reader's message for a document: the parser's description.
QString TestGermanMessages::parserMessage(const QByteArray& document)
{
    QByteArray bytes = document;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    Inquiry inquiry;
    try {
        LoadInquiry(inquiry, buffer);
    } catch (const LumoraError& error) {
        return error.message().section(QLatin1Char('\n'), 0, 0);
    }
    return QStringLiteral("(no error)");
}

void TestGermanMessages::systemErrors_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("german");
#ifdef Q_OS_UNIX
    // What opening, writing, syncing and renaming a file can meet on a local disk or a network share.
    QTest::newRow("ENOENT") << ENOENT << "Die Datei oder der Ordner existiert nicht.";
    QTest::newRow("EACCES") << EACCES << "Keine Berechtigung.";
    QTest::newRow("EPERM") << EPERM << "Der Vorgang ist nicht erlaubt.";
    QTest::newRow("EISDIR") << EISDIR << "Der Pfad ist ein Ordner.";
    QTest::newRow("ENOTDIR") << ENOTDIR << "Ein Teil des Pfades ist kein Ordner.";
    QTest::newRow("ENAMETOOLONG") << ENAMETOOLONG << "Der Dateiname ist zu lang.";
    QTest::newRow("ELOOP") << ELOOP
                           << "Die symbolischen Verknüpfungen bilden eine Schleife oder sind zu tief verschachtelt.";
    QTest::newRow("ENOSPC") << ENOSPC << "Auf dem Datenträger ist kein Platz mehr frei.";
    QTest::newRow("EDQUOT") << EDQUOT << "Der Speicherplatz, der Ihnen zusteht (Quota), ist aufgebraucht.";
    QTest::newRow("EROFS") << EROFS << "Der Datenträger ist schreibgeschützt.";
    QTest::newRow("EFBIG") << EFBIG << "Die Datei ist zu groß.";
    QTest::newRow("EIO") << EIO << "Der Datenträger meldet einen Ein-/Ausgabefehler.";
    QTest::newRow("EMFILE") << EMFILE << "Das Programm hat zu viele Dateien geöffnet.";
    QTest::newRow("ENFILE") << ENFILE << "Im System sind zu viele Dateien geöffnet.";
    QTest::newRow("ENOMEM") << ENOMEM << "Der Arbeitsspeicher reicht nicht aus.";
    QTest::newRow("ETXTBSY") << ETXTBSY << "Die Datei ist belegt.";
    QTest::newRow("EBUSY") << EBUSY << "Das Gerät oder die Datei ist belegt.";
    QTest::newRow("EEXIST") << EEXIST << "Die Datei existiert bereits.";
    QTest::newRow("EXDEV") << EXDEV << "Die Datei kann nicht auf einen anderen Datenträger verschoben werden.";
    QTest::newRow("EINVAL") << EINVAL << "Der Vorgang ist hier nicht möglich (ungültiges Argument).";
    QTest::newRow("EILSEQ") << EILSEQ << "Der Name enthält Zeichen, die das Dateisystem nicht zulässt.";
    QTest::newRow("EOVERFLOW") << EOVERFLOW << "Die Datei ist zu groß für diesen Vorgang.";
    QTest::newRow("EOPNOTSUPP") << EOPNOTSUPP << "Das Dateisystem unterstützt diesen Vorgang nicht.";
    QTest::newRow("EAGAIN") << EAGAIN << "Die Datei ist gerade nicht verfügbar; bitte später erneut versuchen.";
    QTest::newRow("EINTR") << EINTR << "Der Vorgang wurde unterbrochen.";
    QTest::newRow("ENXIO") << ENXIO << "Das Gerät ist nicht erreichbar.";
    QTest::newRow("ENODEV") << ENODEV << "Das Gerät existiert nicht.";
    QTest::newRow("ENOLCK") << ENOLCK << "Die Datei kann nicht gesperrt werden.";
    QTest::newRow("ESTALE") << ESTALE << "Die Datei auf dem Netzlaufwerk ist nicht mehr gültig.";
    QTest::newRow("ENOTCONN") << ENOTCONN << "Das Netzlaufwerk ist nicht verbunden.";
    QTest::newRow("ETIMEDOUT") << ETIMEDOUT << "Das Netzlaufwerk hat nicht rechtzeitig geantwortet.";
    QTest::newRow("ECONNRESET") << ECONNRESET << "Die Verbindung zum Netzlaufwerk wurde zurückgesetzt.";
    QTest::newRow("EHOSTUNREACH") << EHOSTUNREACH << "Der Rechner des Netzlaufwerks ist nicht erreichbar.";
    QTest::newRow("ENETUNREACH") << ENETUNREACH << "Das Netzwerk ist nicht erreichbar.";
#endif
}

// The German for an error number, and the same for the text a file reports with that number (Qt spells a few
// numbers its own way, the others as the system does).
void TestGermanMessages::systemErrors()
{
#ifndef Q_OS_UNIX
    QSKIP("Windows describes its errors in the user's language itself");
#endif
    QFETCH(int, code);
    QFETCH(QString, german);
    QCOMPARE(systemErrorMessage(code), german);
    QCOMPARE(deviceErrorMessage(qt_error_string(code)), german);
    errno = code;
    QCOMPARE(lastSystemErrorMessage(), german);
}

void TestGermanMessages::unknownSystemError()
{
#ifndef Q_OS_UNIX
    QSKIP("Windows describes its errors in the user's language itself");
#else
    const QString original = qt_error_string(EDOM);
    QVERIFY(!original.isEmpty());
    QCOMPARE(systemErrorMessage(EDOM), "Fehler des Betriebssystems (" + original + ")");
    QCOMPARE(deviceErrorMessage(QStringLiteral("Something new")), "Fehler des Betriebssystems (Something new)");
#endif
}

void TestGermanMessages::qtFileTexts()
{
    QCOMPARE(deviceErrorMessage(QStringLiteral("file to open is a directory")), "Die Datei ist ein Ordner.");
    QCOMPARE(deviceErrorMessage(QStringLiteral("device not open")), "Die Datei ist nicht geöffnet.");
    // A device that gives no reason leaves its caller to say what failed.
    QCOMPARE(deviceErrorMessage(QString()), QString());
}

void TestGermanMessages::parserMessages_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("german");
    // Every description of Qt's parser that an inquiry file can bring up (the markup scanner refuses entity and
    // attribute-list declarations and foreign encodings before the parser sees them, in German of its own).
    QTest::newRow("cut off") << QByteArray("<ANFRAGE>") << "Das Dokument endet vorzeitig.";
    QTest::newRow("empty") << QByteArray() << "Das Dokument endet vorzeitig.";
    QTest::newRow("tag mismatch") << QByteArray("<ANFRAGE></panel>") << "Start- und End-Tag passen nicht zueinander.";
    QTest::newRow("not UTF-8") << QByteArray("<ANFRAGE>\xff</ANFRAGE>")
                               << "Der Inhalt ist nicht in der Zeichenkodierung der Datei geschrieben.";
    QTest::newRow("attribute twice") << QByteArray("<ANFRAGE version='1.0' version='1.0'/>")
                                     << "Das Attribut „version“ ist mehrfach angegeben.";
    QTest::newRow("undeclared entity") << QByteArray("<ANFRAGE>&ouml;</ANFRAGE>")
                                       << "Die Entität „ouml“ ist nicht deklariert.";
    QTest::newRow("attribute without value")
        << QByteArray("<ANFRAGE version></ANFRAGE>") << "„=“ erwartet, aber „>“ gefunden.";
    QTest::newRow("< in an attribute") << QByteArray("<ANFRAGE version='<'/>") << "Unerwartetes „<“.";
    QTest::newRow("second root") << QByteArray("<ANFRAGE/><ANFRAGE/>")
                                 << "Nach dem Ende des Dokuments folgt weiterer Inhalt.";
    QTest::newRow("]]> in text") << QByteArray("<ANFRAGE>]]></ANFRAGE>")
                                 << "Die Zeichenfolge „]]>“ ist im Text nicht erlaubt.";
    QTest::newRow("undeclared prefix") << QByteArray("<x:ANFRAGE/>")
                                       << "Das Namensraum-Präfix „x“ ist nicht deklariert.";
    QTest::newRow("character reference to 0") << QByteArray("<ANFRAGE>&#0;</ANFRAGE>") << "Ungültiger Zeichenverweis.";
    QTest::newRow("control character")
        << QByteArray("<ANFRAGE>\x01</ANFRAGE>")
        << "Die Datei enthält ein Zeichen, das XML nicht erlaubt (etwa ein Steuerzeichen).";
    QTest::newRow("control character in an attribute")
        << QByteArray("<ANFRAGE version='\x0b'/>")
        << "Die Datei enthält ein Zeichen, das XML nicht erlaubt (etwa ein Steuerzeichen).";
    QTest::newRow("control character in a comment")
        << QByteArray("<ANFRAGE><!-- \x01 --></ANFRAGE>") << "Ungültiges Zeichen für XML.";
    QTest::newRow("control character in a name") << QByteArray("<ANFRAGE\x01/>") << "Ungültiger Name für XML.";
    QTest::newRow("digit for a name") << QByteArray("<1/>")
                                      << "„?“, „!“ oder „[a-zA-Z]“ erwartet, aber „[0-9]“ gefunden.";
    QTest::newRow("PUBLIC identifier") << QByteArray("<!DOCTYPE ANFRAGE PUBLIC '\xc3\xa4' 'x'><ANFRAGE/>")
                                       << "„ä“ ist keine gültige öffentliche Kennung (PUBLIC).";
    QTest::newRow("declaration inside") << QByteArray("<ANFRAGE><?xml version='1.0'?></ANFRAGE>")
                                        << "Die XML-Deklaration steht nicht am Anfang des Dokuments.";
    QTest::newRow("XML 2.0") << QByteArray("<?xml version='2.0'?><ANFRAGE/>")
                             << "Diese XML-Version wird nicht unterstützt.";
    QTest::newRow("standalone maybe") << QByteArray("<?xml version='1.0' standalone='maybe'?><ANFRAGE/>")
                                      << "Die Angabe „standalone“ erlaubt nur „yes“ oder „no“.";
    QTest::newRow("standalone first") << QByteArray("<?xml version='1.0' standalone='yes' encoding='UTF-8'?><A/>")
                                      << "Die Angabe „standalone“ muss nach der Zeichenkodierung stehen.";
    QTest::newRow("foreign attribute in the declaration")
        << QByteArray("<?xml version='1.0' farbe='rot'?><A/>") << "Ungültiges Attribut in der XML-Deklaration.";
    QTest::newRow("xml prefix bound elsewhere")
        << QByteArray("<ANFRAGE xmlns:xml='urn:x'/>") << "Unzulässige Deklaration eines Namensraums.";
}

void TestGermanMessages::parserMessages()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, german);
    QCOMPARE(parserMessage(document), german);
}

void TestGermanMessages::parserMessagesUnderQtsGermanTranslation_data()
{
    parserMessages_data();
}

// The window installs Qt's own German translation, which has words of its own for the parser's messages: the
// program's table wins there too.
void TestGermanMessages::parserMessagesUnderQtsGermanTranslation()
{
    QTranslator qtTranslator;
    if (!qtTranslator.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QSKIP("Qt's German translation is not installed");
    }
    QCoreApplication::installTranslator(&qtTranslator);
    QFETCH(QByteArray, document);
    QFETCH(QString, german);
    const QString message = parserMessage(document);
    QCoreApplication::removeTranslator(&qtTranslator);
    QCOMPARE(message, german);
}

void TestGermanMessages::expectedLists_data()
{
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("german");
    QTest::newRow("one") << "Expected 'version', but got '[a-zA-Z]'."
                         << "„version“ erwartet, aber „[a-zA-Z]“ gefunden.";
    QTest::newRow("two") << "Expected '>' or '/', but got 'x'."
                         << "„>“ oder „/“ erwartet, aber „x“ gefunden.";
    QTest::newRow("three") << "Expected '>', '/', or 'NAME', but got '<'."
                           << "„>“, „/“ oder „NAME“ erwartet, aber „<“ gefunden.";
    QTest::newRow("four") << "Expected 'a', 'b', 'c', or 'd', but got 'e'."
                          << "„a“, „b“, „c“ oder „d“ erwartet, aber „e“ gefunden.";
    QTest::newRow("a blank that holds %2") << "Attribute '%2' redefined."
                                           << "Das Attribut „%2“ ist mehrfach angegeben.";
}

void TestGermanMessages::expectedLists()
{
    QFETCH(QString, english);
    QFETCH(QString, german);
    QCOMPARE(parserErrorMessage(english), german);
}

void TestGermanMessages::unknownParserMessage()
{
    QCOMPARE(parserErrorMessage(QStringLiteral("Something went wrong.")),
             "Die Datei ist kein gültiges XML (Something went wrong.)");
}

QTEST_GUILESS_MAIN(TestGermanMessages)
#include "tst_germanmessages.moc"
