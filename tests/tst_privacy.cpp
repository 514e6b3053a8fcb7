#include "ToolRun.h"

#include "inquiry/Inquiry.h"
#include "privacy/PrivacyCheck.h"
#include "privacy/PrivacyRules.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

QString fixture(const QString& name)
{
    return QStringLiteral(LUMORA_FIXTURES "/privacy/") + name;
}

// The findings of a text as "category:words", in order.
QStringList found(const QString& text, const SenderData& sender = {})
{
    QStringList result;
    for (const TextFinding& finding : PrivacyScanner(sender).scan(text))
        result += privacyCategoryKey(finding.category) + u':' + finding.text;
    return result;
}

} // namespace

class TestPrivacy : public QObject
{
    Q_OBJECT

private slots:
    void rulesCompile();
    void findings_data();
    void findings();
    void insuranceCheckDigit_data();
    void insuranceCheckDigit();
    void sendersOwnDataIsNotFlagged();
    void positionsCountCodePointsOfTheHeldText();
    void severities();
    void toolLines();
    void toolJsonMatchesTheJsonCommand();
    void toolExitStatus_data();
    void toolExitStatus();
};

void TestPrivacy::rulesCompile()
{
    for (const PrivacyRule& rule : privacyRules())
        QVERIFY2(rule.pattern.isValid(), qPrintable(rule.pattern.pattern() + ": " + rule.pattern.errorString()));
    for (const QRegularExpression& pattern : neutralPatterns())
        QVERIFY2(pattern.isValid(), qPrintable(pattern.pattern() + ": " + pattern.errorString()));
}

void TestPrivacy::findings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    const auto row = [](const char* name, const QString& text, const QStringList& expected) {
        QTest::newRow(name) << text << expected;
    };
    // Names
    row("salutation and name", "Frau Hannelore Specht wurde aufgenommen.", {"name:Hannelore Specht"});
    row("salutation and surname", "Danach wurde Herr Brandstätter verlegt.", {"name:Brandstätter"});
    row("initials after a salutation", "Bei Frau K. L. bestand", {"name:K. L."});
    row("surname, first name", "Bericht über Wendler, Ingrid und den Verlauf", {"name:Wendler, Ingrid"});
    row("patient keyword and first name", "die Patientin Sabine Kolbinger kam", {"name:Sabine Kolbinger"});
    row("first name and surname", "Rückruf durch Dieter Pohlmann erbeten", {"name:Dieter Pohlmann"});
    row("relative", "Der Sohn Markus Hessler ist informiert.", {"name:Markus Hessler"});
    row("name before a birth date", "Betr.: Oswin Tammler, geb. 9.11.47", {"name:Oswin Tammler", "birthdate:9.11.47"});
    row("birth name after geb.", "Anna Schmidt geb. Krause", {"name:Anna Schmidt", "name:Krause"});
    row("a name recurs", "Frau Tessmer kam. Tessmer wurde verlegt.", {"name:Tessmer", "name:Tessmer"});
    row("doctor with a title", "Befund von Dr. med. Rainer Voss", {"name:Rainer Voss"});
    row("a form of address is no name", "Liebe Frau Kollegin, lieber Herr Kollege", {});
    row("a woman, not a salutation", "eine Frau Mitte 80 mit Sturz", {});
    row("eponyms", "Morbus Crohn, Creutzfeldt-Jakob-Krankheit, Guillain-Barré-Syndrom, M. Parkinson", {});
    row("an eponym beside a found name", "Frau Parkinson hat ein Parkinson-Syndrom.", {"name:Parkinson"});
    row("surnames alone are words", "Der Vater ist Bauer, der Kopf schmerzt.", {});
    row("a saint's hospital", "Verlegung ins St. Elisabeth Krankenhaus", {});
    row("an institute named after a person", "laut Robert Koch-Institut", {});
    // Birth dates
    row("geb. with a date", "geb. 12.03.1955", {"birthdate:12.03.1955"});
    row("geboren am", "geboren am 3. März 1950", {"birthdate:3. März 1950"});
    row("asterisk with month and year", "Pat. *05/1948", {"birthdate:05/1948"});
    row("Geburtsdatum", "Geburtsdatum: 1955-03-12", {"birthdate:1955-03-12"});
    // Numbers
    row("case number after its keyword", "Fallnummer 2024-118834", {"case-number:2024-118834"});
    row("laboratory number", "E-Nr.: 20481133", {"case-number:20481133"});
    row("a long run of digits", "Beleg 12345678 liegt vor", {"case-number:12345678"});
    row("an amount is no number", "Erlös 1234567 € je Jahr", {});
    row("the institution's IK", "IK 260512345", {});
    row("insurance number with its check digit", "Karte A123456780 liegt vor", {"insurance-number:A123456780"});
    row("wrong check digit alone", "Karte A123456789 liegt vor", {});
    row("wrong check digit after a keyword", "KVNR A123456789", {"insurance-number:A123456789"});
    // Dates
    row("full date", "Aufnahme am 14.02.2024", {"date:14.02.2024"});
    row("day and month", "ab dem 14.2. stationär", {"date:14.2."});
    row("month by name", "OP am 3. März 2024", {"date:3. März 2024"});
    row("ISO date", "seit 2024-02-14", {"date:2024-02-14"});
    row("a range", "vom 12.05.2023-19.05.2023", {"date:12.05.2023", "date:19.05.2023"});
    row("a rule's validity", "gültig ab 01.01.2025. Die Aufnahme war am 15.03.2025.", {"date:15.03.2025"});
    row("a rule taking effect", "Seit dem 1. Juli 2024 ist die Dialyse neu geregelt.", {});
    row("first and last day of a year", "vom 1. Januar 2024 bis 31.12.2024, Aufnahme 1. März 2024",
        {"date:1. März 2024"});
    row("a court's decision", "Urteil vom 19.06.2018 – B 1 KR 39/17 R", {});
    row("the file number decides", "am 19.06.2018 (B 1 KR 39/17 R)", {});
    row("a letter of a public body", "Rundschreiben vom 15.08.2024", {});
    row("a section number", "siehe Kapitel 2.3. der DKR", {});
    row("an ICD code at a sentence's end", "kodiert als E11.90.", {});
    // Codes, references, amounts, lab values
    row("codes", "OPS 5-831.0, 8-98f.20, DRG F62C, PEPP PA04A, ZE130.01, ZE2024-12.05, U07.1!", {});
    row("§ references", "§ 301 Abs. 3 SGB V, §§ 17b, 275c", {});
    row("lab values", "Kreatinin 1,4 mg/dl, Kalium 7,1 mmol/l, 38,5 °C", {});
    row("years, counts and durations", "Im Jahr 2024 waren es 23 Fälle über 14 Tage, 12000 Fälle im Land", {});
    // Contacts and addresses
    row("phone with a keyword", "Tel.: 0431/556-20417", {"phone:0431/556-20417"});
    row("phone without a keyword", "unter 0171-4423981 erreichbar", {"phone:0171-4423981"});
    row("e-mail", "per Mail an anna.meier@example.org", {"email:anna.meier@example.org"});
    row("private web page", "siehe www.familie-meier.example", {"url:www.familie-meier.example"});
    row("public catalogue", "siehe https://www.bfarm.de/DE/Kodiersysteme/_node.html", {});
    row("street, postcode and town", "wohnhaft Lindenstr. 12, 24105 Kiel", {"address:Lindenstr. 12, 24105 Kiel"});
    row("postcode and town", "aus 23552 Lübeck", {"address:23552 Lübeck"});
    // Ages
    row("age of 90 or more", "Die 92-jährige Patientin", {"age:92"});
    row("ages under 90", "Der 87-jährige Patient, 45 Jahre alt", {});
}

void TestPrivacy::findings()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QCOMPARE(found(text), expected);
}

void TestPrivacy::insuranceCheckDigit_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("valid");
    // A = 01: 0 1 1 2 3 4 5 6 7 8 weighted 1 2 1 2 ...: 0+2+1+4+3+8+5+(1+2)+7+(1+6) = 40, check digit 0.
    QTest::newRow("A, sum 40") << "A123456780" << true;
    QTest::newRow("A, wrong digit") << "A123456781" << false;
    // Z = 26: 2 6 0 0 0 0 0 0 0 1 → 2+(1+2)+0+...+0+2 = 7.
    QTest::newRow("Z, two-digit letter") << "Z000000017" << true;
    QTest::newRow("Z, wrong digit") << "Z000000010" << false;
    QTest::newRow("lower-case letter") << "a123456780" << false;
    QTest::newRow("too short") << "A12345678" << false;
}

void TestPrivacy::insuranceCheckDigit()
{
    QFETCH(QString, number);
    QFETCH(bool, valid);
    QCOMPARE(insuranceCheckDigitValid(number), valid);
}

void TestPrivacy::sendersOwnDataIsNotFlagged()
{
    SenderData sender;
    sender.firstName = QStringLiteral("Jürgen");
    sender.lastName = QStringLiteral("Weiß-Müller");
    sender.street = QStringLiteral("Große Straße 5");
    sender.postcode = QStringLiteral("40210");
    sender.town = QStringLiteral("Düsseldorf");
    sender.phone = QStringLiteral("0211 / 12 34-5");
    sender.email = QStringLiteral("j.weiss@klinik.example");
    const QString text = QStringLiteral("Rückfragen an Dr. Jürgen Weiß-Müller, Große Str. 5, 40210 Düsseldorf, "
                                        "Tel. 0211 1234-5, j.weiss@klinik.example, www.klinik.example. Herr "
                                        "Weiß-Müller ist erreichbar. Patient: Frau Erika Weiß-Müller.");
    QCOMPARE(found(text, sender), QStringList{QStringLiteral("name:Erika Weiß-Müller")});
    QCOMPARE(found(text).size(), 7);
}

void TestPrivacy::positionsCountCodePointsOfTheHeldText()
{
    Inquiry inquiry;
    // The emoji is two UTF-16 units and one code point; the line break is held as CR LF, two code points.
    inquiry.setText(Field::memLoesungsansatz, QStringLiteral("😀\nFrau Erika Muster"));
    const QList<PrivacyFinding> findings = findPatientData(inquiry);
    QCOMPARE(findings.size(), 1);
    const PrivacyFinding& finding = findings.first();
    QCOMPARE(finding.field, Field::memLoesungsansatz);
    QCOMPARE(finding.position, 9);
    QCOMPARE(finding.start, 8);
    QCOMPARE(finding.length, 12);
    QCOMPARE(finding.text, QStringLiteral("Erika Muster"));
    QCOMPARE(finding.suggestion, QStringLiteral("[Name]"));
    QVERIFY(finding.explanation.contains(QStringLiteral("prüfen Sie")));
    QCOMPARE(lineAt(inquiry.text(Field::memLoesungsansatz), finding.position), 2);

    // Sheet 1 is the sender's: never read.
    Inquiry sendersOnly;
    sendersOnly.setText(Field::edStammAbteilungBereich, QStringLiteral("Frau Erika Muster, Tel. 0211/1234567"));
    QVERIFY(findPatientData(sendersOnly).isEmpty());
}

void TestPrivacy::severities()
{
    const QList<TextFinding> list =
        PrivacyScanner().scan(QStringLiteral("Frau Erika Muster, am 14.02.2024 bei OA Dr. Kurt Rau, 95 Jahre alt"));
    QCOMPARE(list.size(), 4);
    QCOMPARE(list[0].severity, PrivacySeverity::High);
    QCOMPARE(list[1].severity, PrivacySeverity::Medium);
    QCOMPARE(list[2].severity, PrivacySeverity::Low);
    QCOMPARE(list[2].text, QStringLiteral("Kurt Rau"));
    QCOMPARE(list[3].severity, PrivacySeverity::Low);
    QCOMPARE(list[3].suggestion, QStringLiteral("≥ 90"));
}

void TestPrivacy::toolLines()
{
    const QString file = fixture(QStringLiteral("patient-data.xml"));
    const ToolRun run = runTool({QStringLiteral("privacy"), file});
    QCOMPARE(run.status, 1);
    QCOMPARE(run.err, QString());
    const QString expected = QStringLiteral("%1: 2. Problembeschreibung, Zeile 2: Name „Erika Mustermann“\n"
                                            "%1: 2. Problembeschreibung, Zeile 2: Geburtsdatum „12.03.1955“\n"
                                            "%1: 2. Problembeschreibung, Zeile 2: Fallnummer „2024-118834“\n"
                                            "%1: 2. Problembeschreibung, Zeile 2: Datum „14.02.2024“\n"
                                            "%1: 7. Dokumente, Zeile 1: Datum „3. März“\n"
                                            "%1: 7. Dokumente, per Post, Zeile 1: Versichertennummer „A123456780“\n")
                                 .arg(file);
    QCOMPARE(QString::fromUtf8(run.out), expected);
}

// start and length count code points of the value that json shows: the words found stand there.
void TestPrivacy::toolJsonMatchesTheJsonCommand()
{
    const QString file = fixture(QStringLiteral("patient-data.xml"));
    const ToolRun privacy = runTool({QStringLiteral("privacy"), QStringLiteral("--json"), file});
    QCOMPARE(privacy.status, 1);
    const ToolRun json = runTool({QStringLiteral("json"), file});
    QCOMPARE(json.status, 0);

    QHash<QString, QString> values;
    for (const QJsonValue sheet : QJsonDocument::fromJson(json.out).object().value(u"sheets").toArray()) {
        for (const QJsonValue field : sheet.toObject().value(u"fields").toArray())
            values.insert(field[u"name"].toString(), field[u"value"].toString());
    }
    const QJsonArray findings = QJsonDocument::fromJson(privacy.out).array();
    QCOMPARE(findings.size(), 6);
    const QStringList keys = {"file", "field", "start", "length", "category", "severity", "text"};
    for (const QJsonValue value : findings) {
        const QJsonObject finding = value.toObject();
        QCOMPARE(finding.keys().size(), keys.size());
        QCOMPARE(finding[u"file"].toString(), file);
        const QList<uint> codePoints = values.value(finding[u"field"].toString()).toUcs4();
        const auto start = finding[u"start"].toInt();
        const auto length = finding[u"length"].toInt();
        QVERIFY(start + length <= codePoints.size());
        QCOMPARE(QString::fromUcs4(reinterpret_cast<const char32_t*>(codePoints.constData() + start), length),
                 finding[u"text"].toString());
    }
    const QJsonObject first = findings.first().toObject();
    QCOMPARE(first[u"field"].toString(), QStringLiteral("memProblembeschreibung"));
    QCOMPARE(first[u"category"].toString(), QStringLiteral("name"));
    QCOMPARE(first[u"severity"].toString(), QStringLiteral("high"));
    // The emoji before the date counts once; the line break before it twice.
    QCOMPARE(findings[3].toObject()[u"start"].toInt(), 111);
    QVERIFY(privacy.out.startsWith("[\n  {\"file\": "));
}

void TestPrivacy::toolExitStatus_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    const QString findings = fixture(QStringLiteral("patient-data.xml"));
    const QString clean = QStringLiteral(LUMORA_FIXTURES "/inquiry/empty.xml");
    const QString absent = fixture(QStringLiteral("does-not-exist.xml"));
    QTest::newRow("no finding") << QStringList{clean} << 0;
    QTest::newRow("no finding, json") << QStringList{"--json", clean} << 0;
    QTest::newRow("findings") << QStringList{clean, findings} << 1;
    QTest::newRow("a file that cannot be read") << QStringList{findings, absent} << 2;
    QTest::newRow("no file") << QStringList{"--json"} << 64;
    QTest::newRow("unknown option") << QStringList{"--all", clean} << 64;
}

void TestPrivacy::toolExitStatus()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    const ToolRun run = runTool(QStringList{QStringLiteral("privacy")} + arguments);
    QCOMPARE(run.status, status);
    if (arguments.contains(u"--json") && status != 64)
        QVERIFY(QJsonDocument::fromJson(run.out).isArray());
}

QTEST_GUILESS_MAIN(TestPrivacy)
#include "tst_privacy.moc"
