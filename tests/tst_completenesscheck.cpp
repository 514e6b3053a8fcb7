#include "FieldFilling.h"

#include "check/CompletenessCheck.h"
#include "inquiry/FieldRules.h"
#include "inquiry/Inquiry.h"
#include "inquiry/RequiredFieldLists.h"

#include <QTest>

namespace {

const QString headingOne = QStringLiteral("Folgendes Pflichtfeld ist nicht gefüllt:");
const QString headingMany = QStringLiteral("Folgende Pflichtfelder sind nicht gefüllt:");

const QString institution =
    QStringLiteral("- 1. Stammformblatt: Die Anfrage wird durch folgende Institution/Organisation vorgetragen:");
const QString plz = QStringLiteral("- 1. Stammformblatt: PLZ");
const QString ort = QStringLiteral("- 1. Stammformblatt: Ort");
const QString problem = QStringLiteral("- 2. Problembeschreibung: Problembeschreibung (Freitext):");
const QString loesung = QStringLiteral("- 3. Lösungsansatz: Lösungsansatz für das geschilderte Problem (Freitext):");
const QString altLoesung = QStringLiteral(
    "- 4. Alternative Lösung: Alternative Lösung für das geschilderte Problem / Position der Gegenpartei (Freitext):");
const QString diesesJahr = QStringLiteral(
    "- 6. Relevanz: Wie viele Fälle sind in Ihrem Krankenhaus von dem angefragten Sachverhalt betroffen dieses Jahr:");
const QString vorherigesJahr = QStringLiteral("- 6. Relevanz: Wie viele Fälle sind in Ihrem Krankenhaus von dem "
                                              "angefragten Sachverhalt betroffen vorheriges Jahr:");
const QString kliniken =
    QStringLiteral("- 6. Relevanz: In wievielen Kliniken ist der angefragte Sachverhalt relevant (Schätzung):");
const QString pexal =
    QStringLiteral("- 6. Relevanz: Warum ist der angefragte Sachverhalt für das Pexal System von Relevanz?");

const QString atLeastOne = QStringLiteral("- 5. Hintergrund: Mindestens eines der Felder");
const QString categories =
    QStringLiteral("          Kodierung, Zusatzentgelt, Abrechnungsbestimmungen, Gruppierung oder sonstiges ");
const QString reasons1 =
    QStringLiteral("          strittiger Sachverhalt, aktueller Rechtsstreit, schwierig zu kodierender Einzelfall,");
const QString reasons2 =
    QStringLiteral("          schwierig zu kodierender häufig auftretender Sachverhalt, oder sonstiges");
const QString mustBeSet = QStringLiteral("       muss gesetzt werden.");
const QString categoryText = QStringLiteral(
    "- 5. Hintergrund: Wenn Kategorie \"Sonstiges\" gesetzt, muss auch der entsprechende Text gefüllt werden.");
const QString reasonText = QStringLiteral(
    "- 5. Hintergrund: Wenn Sachverhalt \"Sonstiges\" gesetzt, muss auch der entsprechende Text gefüllt werden.");
const QString noDispute = QStringLiteral("- 5. Hintergrund: Es wird versichert, dass zum angefragten Sachverhalt kein "
                                         "Streitfall/Rechtsstreit anhängig ist.");
const QString anonymised =
    QStringLiteral("- 7. Dokumente: Sämtliche Patientendaten der vorliegenden Anfrage wurden vor "
                   "der Übermittlung an das Talvor anonymisiert");

// A complete inquiry: every mandatory field filled, a category and a reason chosen, the assurance given.
const QStringList complete = {
    QStringLiteral("edStammInstitution=260100012"),
    QStringLiteral("edStammVorname=Eva"),
    QStringLiteral("edStammNachname=Roth"),
    QStringLiteral("edStammStrasse=Am Hang 3"),
    QStringLiteral("edStammPLZ=12345"),
    QStringLiteral("edStammOrt=Ulm"),
    QStringLiteral("edStammTelefon=0731 1"),
    QStringLiteral("edStammEMail=e@r.de"),
    QStringLiteral("memProblembeschreibung=Wie kodieren?"),
    QStringLiteral("memLoesungsansatz=So."),
    QStringLiteral("memAltLoesungsansatz=Anders."),
    QStringLiteral("rbHintergrundKodierung=true"),
    QStringLiteral("cbHintergrundEinzelfall=true"),
    QStringLiteral("cbHintergrundKeinStreitfall=true"),
    QStringLiteral("edRelevanzAnzahlDiesesJahr=12"),
    QStringLiteral("edRelevanzAnzahlVorherigesJahr=10"),
    QStringLiteral("edRelevanzAnzahlKliniken=3"),
    QStringLiteral("memRelevanzPexalSystem=Weil."),
};

} // namespace

class TestCompletenessCheck : public QObject
{
    Q_OBJECT

private slots:
    void message_data();
    void message();
};

void TestCompletenessCheck::message_data()
{
    QTest::addColumn<QStringList>("fill");
    QTest::addColumn<QStringList>("expected"); // the message's lines; none when nothing is missing

    auto with = [](const QStringList& changes) { return complete + changes; };
    auto lines = [](const QString& heading, const QStringList& body) { return QStringList{heading, QString()} + body; };

    QTest::newRow("untouched inquiry") << QStringList()
                                       << lines(headingMany, {institution,
                                                              QStringLiteral("- 1. Stammformblatt: Vorname"),
                                                              QStringLiteral("- 1. Stammformblatt: Nachname"),
                                                              QStringLiteral("- 1. Stammformblatt: Straße"),
                                                              plz,
                                                              ort,
                                                              QStringLiteral("- 1. Stammformblatt: Telefon"),
                                                              QStringLiteral("- 1. Stammformblatt: E-Mail"),
                                                              problem,
                                                              loesung,
                                                              altLoesung,
                                                              atLeastOne,
                                                              categories,
                                                              mustBeSet,
                                                              atLeastOne,
                                                              reasons1,
                                                              reasons2,
                                                              mustBeSet,
                                                              noDispute,
                                                              diesesJahr,
                                                              vorherigesJahr,
                                                              kliniken,
                                                              pexal});
    QTest::newRow("complete") << complete << QStringList();
    QTest::newRow("complete with both Sonstiges and their texts")
        << with({"rbHintergrundKategorieSonstiges=true", "memHintergrundSonstigesKategorie=Kodierrichtlinie",
                 "cbHintergrundSonstigesSachverhalt=true", "memHintergrundSonstigesSachverhalt=Prüfung"})
        << QStringList();
    QTest::newRow("only PLZ empty") << with({"edStammPLZ="}) << lines(headingOne, {plz});

    // Threshold 1 for the master data and free texts, 0 for the counts.
    QTest::newRow("one letter in Ort") << with({"edStammOrt=A"}) << lines(headingOne, {ort});
    QTest::newRow("two letters in Ort") << with({"edStammOrt=AB"}) << QStringList();
    QTest::newRow("one blank in Ort") << with({"edStammOrt= "}) << lines(headingOne, {ort});
    QTest::newRow("two blanks in Ort") << with({"edStammOrt=  "}) << QStringList();
    QTest::newRow("one character beyond the BMP in Ort")
        << with({QStringLiteral("edStammOrt=\U0001F600")}) << lines(headingOne, {ort});
    // Code points count, whatever they look like together.
    QTest::newRow("two characters beyond the BMP in Ort")
        << with({QStringLiteral("edStammOrt=\U0001F600\U0001F44D")}) << QStringList();
    QTest::newRow("a letter and its combining mark in Ort")
        << with({QStringLiteral("edStammOrt=e\u0301")}) << QStringList();
    QTest::newRow("one Greek letter in Ort") << with({QStringLiteral("edStammOrt=β")}) << lines(headingOne, {ort});
    QTest::newRow("a character beyond the BMP in a memo")
        << with({QStringLiteral("memLoesungsansatz=\U0001F600")}) << lines(headingOne, {loesung});
    QTest::newRow("one digit in a count") << with({"edRelevanzAnzahlDiesesJahr=5"}) << QStringList();
    QTest::newRow("empty count") << with({"edRelevanzAnzahlVorherigesJahr="}) << lines(headingOne, {vorherigesJahr});
    QTest::newRow("one blank in a count memo") << with({"memRelevanzPexalSystem= "}) << QStringList();

    // Memo lengths count the CR LF text, untrimmed.
    QTest::newRow("memo of one blank") << with({"memLoesungsansatz= "}) << lines(headingOne, {loesung});
    QTest::newRow("memo of one letter") << with({"memLoesungsansatz=x"}) << lines(headingOne, {loesung});
    QTest::newRow("memo of two blanks") << with({"memLoesungsansatz=  "}) << QStringList();
    QTest::newRow("memo of an empty line and a CR LF") << with({"memLoesungsansatz=\r\n"}) << QStringList();
    QTest::newRow("memo of a lone LF") << with({"memLoesungsansatz=\n"}) << QStringList();
    QTest::newRow("empty memos") << with({"memProblembeschreibung=", "memAltLoesungsansatz="})
                                 << lines(headingMany, {problem, altLoesung});

    // Sheet 5.
    QTest::newRow("no category") << with({"rbHintergrundKodierung=false"})
                                 << lines(headingMany, {atLeastOne, categories, mustBeSet});
    QTest::newRow("no reason") << with({"cbHintergrundEinzelfall=false"})
                               << lines(headingMany, {atLeastOne, reasons1, reasons2, mustBeSet});
    QTest::newRow("category Sonstiges without text")
        << with({"rbHintergrundKategorieSonstiges=true"}) << lines(headingOne, {categoryText});
    QTest::newRow("category Sonstiges with blanks and line breaks")
        << with({"rbHintergrundKategorieSonstiges=true", "memHintergrundSonstigesKategorie= \r\n\t \r\n "})
        << lines(headingOne, {categoryText});
    QTest::newRow("category Sonstiges with a visible character")
        << with({"rbHintergrundKategorieSonstiges=true", "memHintergrundSonstigesKategorie= \r\n.\r\n"})
        << QStringList();
    QTest::newRow("category Sonstiges with a no-break space")
        << with({"rbHintergrundKategorieSonstiges=true", QStringLiteral("memHintergrundSonstigesKategorie=\u00a0")})
        << QStringList();
    QTest::newRow("text of another category's memo is not asked for")
        << with({"memHintergrundSonstigesKategorie=", "memHintergrundSonstigesSachverhalt="}) << QStringList();
    QTest::newRow("reason Sonstiges without text")
        << with({"cbHintergrundSonstigesSachverhalt=true", "memHintergrundSonstigesSachverhalt=\t\r\n"})
        << lines(headingOne, {reasonText});
    QTest::newRow("reason Sonstiges alone without text")
        << with({"cbHintergrundEinzelfall=false", "cbHintergrundSonstigesSachverhalt=true"})
        << lines(headingOne, {reasonText});
    QTest::newRow("no assurance") << with({"cbHintergrundKeinStreitfall=false"}) << lines(headingOne, {noDispute});
    QTest::newRow("strittiger Sachverhalt silences the assurance")
        << with({"cbHintergrundStrittigerSachverhalt=true"}) << QStringList();
    QTest::newRow("aktueller Rechtsstreit silences the assurance")
        << with({"cbHintergrundKeinStreitfall=false", "cbHintergrundAktuellerRechtsstreit=true"}) << QStringList();
    QTest::newRow("assurance back after the dispute is withdrawn")
        << with({"cbHintergrundStrittigerSachverhalt=true", "cbHintergrundStrittigerSachverhalt=false"})
        << lines(headingOne, {noDispute});

    // Sheet 7.
    QTest::newRow("documents by post without anonymisation")
        << with({"memDokumentePerPost=Befund"}) << lines(headingOne, {anonymised});
    QTest::newRow("attached documents without anonymisation")
        << with({"memDokumente=\r\nArztbrief"}) << lines(headingOne, {anonymised});
    QTest::newRow("documents with anonymisation")
        << with({"memDokumente=Arztbrief", "memDokumentePerPost=Befund", "cbDokumenteAnonymisiert=true"})
        << QStringList();
    QTest::newRow("blank documents memos") << with({"memDokumente= \r\n", "memDokumentePerPost=\t"}) << QStringList();

    // The lines follow the order of the steps: sheets 1 to 5, then 7, then 6.
    QTest::newRow("order of the steps") << with({"edRelevanzAnzahlKliniken=", "memDokumentePerPost=Befund",
                                                 "cbHintergrundKeinStreitfall=false", "cbHintergrundEinzelfall=false",
                                                 "memProblembeschreibung=", "edStammInstitution=A"})
                                        << lines(headingMany, {institution, problem, atLeastOne, reasons1, reasons2,
                                                               mustBeSet, noDispute, anonymised, kliniken});
}

void TestCompletenessCheck::message()
{
    QFETCH(QStringList, fill);
    QFETCH(QStringList, expected);

    Inquiry inquiry;
    FieldRules(inquiry).ResetFields();
    RequiredFieldLists lists;
    BuildRequiredFieldLists(lists);
    fillFields(inquiry, fill);

    const QString message = CheckRequiredFields(inquiry, lists);
    if (expected.isEmpty()) {
        QVERIFY2(message.isEmpty(), qPrintable(message));
    } else {
        QCOMPARE(message.split(QStringLiteral("\r\n")), expected);
    }
}

QTEST_GUILESS_MAIN(TestCompletenessCheck)
#include "tst_completenesscheck.moc"
