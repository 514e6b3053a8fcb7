#include "inquiry/FieldRules.h"
#include "inquiry/Inquiry.h"
#include "inquiry/Labels.h"
#include "inquiry/RequiredFieldLists.h"

#include <QTest>

// The inquiry as a value: what clicks and files do to it, without any widget.
class TestInquiry : public QObject
{
    Q_OBJECT

private slots:
    void defaultIsEmptiedForm();
    void rules_data();
    void rules();
    void resetFromFilledState();
    void memoLineBreaks_data();
    void memoLineBreaks();
    void otherTextsKeptAsGiven();
    void fieldNamedInFile_data();
    void fieldNamedInFile();
    void labelsNamedOnce();
    void requiredFieldLists();
};

namespace {

// The states the rules set, as one string: the two "Sonstiges" memos open, the assurance open and checked, the two
// "schwierig" boxes open; then the memos' shades.
QString ruleState(const Inquiry& inquiry)
{
    const auto flag = [](bool b) { return b ? QLatin1Char('1') : QLatin1Char('0'); };
    QString state;
    state += flag(inquiry.isEnabled(Field::memHintergrundSonstigesKategorie));
    state += flag(inquiry.isEnabled(Field::memHintergrundSonstigesSachverhalt));
    state += flag(inquiry.isEnabled(Field::cbHintergrundKeinStreitfall));
    state += flag(inquiry.isChecked(Field::cbHintergrundKeinStreitfall));
    state += flag(inquiry.isEnabled(Field::cbHintergrundEinzelfall));
    state += flag(inquiry.isEnabled(Field::cbHintergrundHaeufigerSachverhalt));
    for (Field memo : {Field::memHintergrundSonstigesKategorie, Field::memHintergrundSonstigesSachverhalt}) {
        state += QLatin1Char(' ') + shadeName(inquiry.shade(memo));
    }
    return state;
}

const QString open = QStringLiteral(" #ffffff #ffffff");
const QString kategorieOpen = QStringLiteral(" #ffffff #f0f0f0");
const QString sachverhaltOpen = QStringLiteral(" #f0f0f0 #ffffff");
const QString closed = QStringLiteral(" #f0f0f0 #f0f0f0");

} // namespace

void TestInquiry::defaultIsEmptiedForm()
{
    const Inquiry inquiry;
    for (const FieldDef& field : fieldDefs()) {
        QVERIFY2(inquiry.text(field.field).isEmpty(), field.name);
        QVERIFY2(!inquiry.isChecked(field.field), field.name);
    }
    QCOMPARE(ruleState(inquiry), "001011" + closed);
    Inquiry reset;
    FieldRules(reset).ResetFields();
    QVERIFY(reset == inquiry);
}

void TestInquiry::rules_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("state");

    // A step is "+name" (checked) or "-name" (unchecked), as a click or a file sets the box; a box closed for input
    // is set all the same, as a file sets it.
    QTest::newRow("nothing") << ""
                             << "001011" + closed;
    QTest::newRow("category Sonstiges") << "+rbHintergrundKategorieSonstiges"
                                        << "101011" + kategorieOpen;
    QTest::newRow("Sonstiges then Kodierung") << "+rbHintergrundKategorieSonstiges +rbHintergrundKodierung"
                                              << "001011" + closed;
    QTest::newRow("Sonstiges unchecked runs nothing")
        << "+rbHintergrundKategorieSonstiges -rbHintergrundKategorieSonstiges"
        << "101011" + kategorieOpen;
    QTest::newRow("reason Sonstiges") << "+cbHintergrundSonstigesSachverhalt"
                                      << "011011" + sachverhaltOpen;
    QTest::newRow("reason Sonstiges undone") << "+cbHintergrundSonstigesSachverhalt -cbHintergrundSonstigesSachverhalt"
                                             << "001011" + closed;
    QTest::newRow("assurance then dispute") << "+cbHintergrundKeinStreitfall +cbHintergrundStrittigerSachverhalt"
                                            << "000011" + closed;
    QTest::newRow("dispute then assurance, as a file may")
        << "+cbHintergrundStrittigerSachverhalt +cbHintergrundKeinStreitfall"
        << "000111" + closed;
    QTest::newRow("dispute undone")
        << "+cbHintergrundKeinStreitfall +cbHintergrundStrittigerSachverhalt -cbHintergrundStrittigerSachverhalt"
        << "001011" + closed;
    QTest::newRow("both disputes, one undone")
        << "+cbHintergrundStrittigerSachverhalt +cbHintergrundAktuellerRechtsstreit -cbHintergrundAktuellerRechtsstreit"
        << "000011" + closed;
    QTest::newRow("both disputes undone") << "+cbHintergrundStrittigerSachverhalt +cbHintergrundAktuellerRechtsstreit "
                                             "-cbHintergrundAktuellerRechtsstreit "
                                             "-cbHintergrundStrittigerSachverhalt"
                                          << "001011" + closed;
    QTest::newRow("Einzelfall") << "+cbHintergrundEinzelfall"
                                << "001010" + closed;
    QTest::newRow("Haeufig") << "+cbHintergrundHaeufigerSachverhalt"
                             << "001001" + closed;
    QTest::newRow("both schwierig, as a file may") << "+cbHintergrundEinzelfall +cbHintergrundHaeufigerSachverhalt"
                                                   << "001000" + closed;
    QTest::newRow("Einzelfall undone") << "+cbHintergrundEinzelfall -cbHintergrundEinzelfall"
                                       << "001011" + closed;
    QTest::newRow("the same state runs nothing")
        << "+cbHintergrundEinzelfall +cbHintergrundHaeufigerSachverhalt -cbHintergrundHaeufigerSachverhalt "
           "-cbHintergrundHaeufigerSachverhalt"
        << "001010" + closed;
    QTest::newRow("both Sonstiges") << "+rbHintergrundKategorieSonstiges +cbHintergrundSonstigesSachverhalt"
                                    << "111011" + open;
}

void TestInquiry::rules()
{
    QFETCH(QString, steps);
    QFETCH(QString, state);

    Inquiry inquiry;
    FieldRules rules(inquiry);
    for (const QString& step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const FieldDef* field = fieldDef(step.mid(1));
        QVERIFY2(field, qPrintable(step));
        rules.setChecked(field->field, step.front() == QLatin1Char('+'));
    }
    QCOMPARE(ruleState(inquiry), state);

    // Of the category buttons, at most the last one checked stays checked.
    int checked = 0;
    for (Field choice : categoryGroup().allChoices()) {
        checked += inquiry.isChecked(choice);
    }
    QVERIFY(checked <= 1);
}

void TestInquiry::resetFromFilledState()
{
    Inquiry inquiry;
    FieldRules rules(inquiry);
    for (const FieldDef& field : fieldDefs()) {
        if (field.kind == FieldKind::CheckBox || field.kind == FieldKind::RadioButton) {
            rules.setChecked(field.field, true);
        } else {
            rules.setText(field.field, QStringLiteral("Text\r\nzwei"));
        }
    }
    QVERIFY(!(inquiry == Inquiry()));
    rules.ResetFields();
    QVERIFY(inquiry == Inquiry());
}

void TestInquiry::memoLineBreaks_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("held");

    QTest::newRow("CR LF") << "a\r\nb"
                           << "a\r\nb";
    QTest::newRow("LF") << "a\nb"
                        << "a\r\nb";
    QTest::newRow("CR") << "a\rb"
                        << "a\r\nb";
    QTest::newRow("LF CR is two") << "a\n\rb"
                                  << "a\r\n\r\nb";
    QTest::newRow("line separator") << QString::fromUtf16(u"a\u2028b") << "a\r\nb";
    QTest::newRow("paragraph separator") << QString::fromUtf16(u"a\u2029b") << "a\r\nb";
    QTest::newRow("CR CR LF") << "a\r\r\nb"
                              << "a\r\n\r\nb";
    QTest::newRow("CR LF LF") << "a\r\n\nb"
                              << "a\r\n\r\nb";
    QTest::newRow("only breaks") << "\n\r\n\r\u2028"
                                 << "\r\n\r\n\r\n\r\n";
    QTest::newRow("at the ends") << "\nmitte\r"
                                 << "\r\nmitte\r\n";
    QTest::newRow("other characters kept")
        << QString::fromUtf16(u"\t\u00a0\u0085\u000bß😀 ") << QString::fromUtf16(u"\t\u00a0\u0085\u000bß😀 ");
}

void TestInquiry::memoLineBreaks()
{
    QFETCH(QString, given);
    QFETCH(QString, held);

    // A text shared with its giver is copied, and the giver's stays as it was; a text handed over is changed in
    // its own buffer. Both end alike.
    const QString before = given;
    Inquiry inquiry;
    inquiry.setText(Field::memProblembeschreibung, given);
    QCOMPARE(inquiry.text(Field::memProblembeschreibung), held);
    QCOMPARE(given, before);
    QString own(given.constData(), given.size());
    inquiry.setText(Field::memLoesungsansatz, std::move(own));
    QCOMPARE(inquiry.text(Field::memLoesungsansatz), held);
}

void TestInquiry::otherTextsKeptAsGiven()
{
    // An edit holds line breaks as a file gave them, and the salutation holds what is no item of its list.
    const QString text = QStringLiteral("a\nb\rc\r\nd");
    Inquiry inquiry;
    FieldRules rules(inquiry);
    rules.setText(Field::edStammOrt, text);
    rules.setText(Field::cmbStammAnrede, QStringLiteral("Prof. Dr. med."));
    QCOMPARE(inquiry.text(Field::edStammOrt), text);
    QCOMPARE(inquiry.text(Field::cmbStammAnrede), QStringLiteral("Prof. Dr. med."));
}

void TestInquiry::fieldNamedInFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("found");

    QTest::newRow("field") << "edStammOrt"
                           << "edStammOrt";
    QTest::newRow("mixed case") << "eDsTaMmOrT"
                                << "edStammOrt";
    QTest::newRow("notebook") << "pcAnfrage"
                              << "";
    QTest::newRow("sheet") << "tsStamm"
                           << "";
    QTest::newRow("label") << "lblStammOrt"
                           << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("longer") << "edStammOrtX"
                            << "";
    QTest::newRow("blank behind") << "edStammOrt "
                                  << "";
    QTest::newRow("non-ASCII letter is exact") << QString::fromUtf8("edStammStraße") << "";
    QTest::newRow("umlaut is no A to Z letter") << QString::fromUtf8("memLösungsansatz") << "";
}

void TestInquiry::fieldNamedInFile()
{
    QFETCH(QString, name);
    QFETCH(QString, found);

    const FieldDef* field = ::fieldNamedInFile(name);
    QCOMPARE(field ? QString::fromLatin1(field->name) : QString(), found);
}

void TestInquiry::labelsNamedOnce()
{
    QSet<QString> names;
    for (const LabelDef& label : labelDefs()) {
        QVERIFY2(!labelCaption(label.label).isEmpty(), label.name);
        QVERIFY2(QString::fromLatin1(label.name).startsWith(QLatin1String("lbl")), label.name);
        names.insert(QString::fromLatin1(label.name));
    }
    QCOMPARE(names.size(), LabelCount);
}

void TestInquiry::requiredFieldLists()
{
    RequiredFieldLists lists;
    lists.slPflichtStamm.append({Field::edStammFax, QStringLiteral("stale")});
    BuildRequiredFieldLists(lists);
    const auto lines = [](const QList<RequiredField>& list) {
        QStringList result;
        for (const RequiredField& entry : list) {
            result << fieldName(entry.field) + QLatin1Char('=') + entry.text;
        }
        return result;
    };
    const QString stamm = QStringLiteral("=1. Stammformblatt: ");
    QCOMPARE(
        lines(lists.slPflichtStamm),
        QStringList(
            {"edStammInstitution" + stamm + "Die Anfrage wird durch folgende Institution/Organisation vorgetragen:",
             "edStammVorname" + stamm + "Vorname", "edStammNachname" + stamm + "Nachname",
             "edStammStrasse" + stamm + "Straße", "edStammPLZ" + stamm + "PLZ", "edStammOrt" + stamm + "Ort",
             "edStammTelefon" + stamm + "Telefon", "edStammEMail" + stamm + "E-Mail"}));
    QCOMPARE(lines(lists.slPflichtFreitext),
             QStringList({"memProblembeschreibung=2. Problembeschreibung: Problembeschreibung (Freitext):",
                          "memLoesungsansatz=3. Lösungsansatz: Lösungsansatz für das geschilderte Problem "
                          "(Freitext):",
                          "memAltLoesungsansatz=4. Alternative Lösung: Alternative Lösung für das geschilderte "
                          "Problem / Position der Gegenpartei (Freitext):"}));
    const QString faelle = QStringLiteral(
        "=6. Relevanz: Wie viele Fälle sind in Ihrem Krankenhaus von dem angefragten Sachverhalt betroffen ");
    QCOMPARE(lines(lists.slPflichtRelevanz),
             QStringList({"edRelevanzAnzahlDiesesJahr" + faelle + "dieses Jahr:",
                          "edRelevanzAnzahlVorherigesJahr" + faelle + "vorheriges Jahr:",
                          "edRelevanzAnzahlKliniken=6. Relevanz: In wievielen Kliniken ist der angefragte "
                          "Sachverhalt relevant (Schätzung):",
                          "memRelevanzPexalSystem=6. Relevanz: Warum ist der angefragte Sachverhalt für das Pexal "
                          "System von Relevanz?"}));
}

QTEST_GUILESS_MAIN(TestInquiry)
#include "tst_inquiry.moc"
