#include "FieldFilling.h"
#include "GuiTestMain.h"
#include "PrintTestSupport.h"

#include "inquiry/FieldRules.h"
#include "inquiry/Inquiry.h"
#include "inquiry/Labels.h"
#include "print/PrintContext.h"
#include "print/SheetPrinters.h"

#include <QTest>

namespace {

const QString MandatoryPlaceholder = QStringLiteral("< hier fehlt noch Ihre Pflichteingabe >");
const QString OptionalPlaceholder = QStringLiteral("< keine Eingabe >");

// The printing pass of one sheet at 254 dpi (a pixel is a tenth of a millimetre), with the insets of sheet 1 of a
// job: every one-line box is 40 + 5 + 20 + 5 = 70 high.
struct SheetRun : RecordedJob
{
    SheetRun() { FieldRules(form).ResetFields(); }

    // Entries "name=text" set a text, with "|" for a line break; a bare name checks a check box or radio button.
    void fill(QStringList entries)
    {
        entries.replaceInStrings(QStringLiteral("|"), QStringLiteral("\r\n"));
        fillFields(form, entries);
    }

    bool print(int sheet, bool printing = true)
    {
        context.Printing = printing;
        context.PageNo = context.PageCount = 1;
        return sheetPrinter(sheet)(context);
    }

    const DeviceCall* find(const QString& text) const
    {
        for (const DeviceCall& call : device.calls()) {
            if (call.text == text) {
                return &call;
            }
        }
        return nullptr;
    }
    QList<DeviceCall> drawings(DeviceCall::Kind kind) const
    {
        QList<DeviceCall> result;
        for (const DeviceCall& call : device.drawings()) {
            if (call.kind == kind) {
                result.append(call);
            }
        }
        return result;
    }
};

} // namespace

class TestPrintSheets : public QObject
{
    Q_OBJECT

private slots:
    void input_data();
    void input();
    void placeholders_data();
    void placeholders();
    void countingPassDrawsNothing_data();
    void countingPassDrawsNothing();
    void titles_data();
    void titles();
    void stammLayout();
    void hintergrundLayout();
    void longTextOnSheet();
};

void TestPrintSheets::input_data()
{
    QTest::addColumn<int>("sheet");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<bool>("hasInput");

    QTest::newRow("1 empty") << 1 << QStringList{} << false;
    QTest::newRow("1 salutation and title alone")
        << 1 << QStringList{"cmbStammAnrede=Frau", "edStammTitel=Dr."} << false;
    QTest::newRow("1 fax") << 1 << QStringList{"edStammFax=0221"} << true;
    QTest::newRow("1 a blank counts") << 1 << QStringList{"edStammOrt= "} << true;
    QTest::newRow("2 empty") << 2 << QStringList{} << false;
    QTest::newRow("2 line breaks only") << 2 << QStringList{"memProblembeschreibung=||"} << true;
    QTest::newRow("3 text") << 3 << QStringList{"memLoesungsansatz=Ansatz"} << true;
    QTest::newRow("4 empty") << 4 << QStringList{} << false;
    QTest::newRow("5 empty") << 5 << QStringList{} << false;
    QTest::newRow("5 blank memos") << 5
                                   << QStringList{"memHintergrundSonstigesKategorie= | ",
                                                  "memHintergrundSonstigesSachverhalt= "}
                                   << false;
    QTest::newRow("5 no dispute alone") << 5 << QStringList{"cbHintergrundKeinStreitfall"} << true;
    QTest::newRow("5 category") << 5 << QStringList{"rbHintergrundAbrechnung"} << true;
    // Every choice of both groups is input on its own, and so is the text of either "Sonstiges".
    for (const char* choice :
         {"rbHintergrundKodierung", "rbHintergrundZusatzentgelt", "rbHintergrundGruppierung",
          "rbHintergrundKategorieSonstiges", "cbHintergrundStrittigerSachverhalt", "cbHintergrundAktuellerRechtsstreit",
          "cbHintergrundEinzelfall", "cbHintergrundHaeufigerSachverhalt", "cbHintergrundSonstigesSachverhalt"}) {
        QTest::addRow("5 %s alone", choice) << 5 << QStringList{QString::fromLatin1(choice)} << true;
    }
    QTest::newRow("5 other category text") << 5 << QStringList{"memHintergrundSonstigesKategorie=K"} << true;
    QTest::newRow("5 other reason text") << 5 << QStringList{"memHintergrundSonstigesSachverhalt=S"} << true;
    QTest::newRow("6 empty") << 6 << QStringList{} << false;
    QTest::newRow("6 blank count") << 6 << QStringList{"edRelevanzAnzahlKliniken= "} << true;
    QTest::newRow("6 blank memo") << 6 << QStringList{"memRelevanzPexalSystem= | "} << false;
    QTest::newRow("7 empty") << 7 << QStringList{} << false;
    QTest::newRow("7 blank memos") << 7 << QStringList{"memDokumente= ", "memDokumentePerPost=|"} << false;
    QTest::newRow("7 anonymised alone") << 7 << QStringList{"cbDokumenteAnonymisiert"} << true;
    QTest::newRow("7 documents by post") << 7 << QStringList{"memDokumentePerPost=Befund"} << true;
}

void TestPrintSheets::input()
{
    QFETCH(int, sheet);
    QFETCH(QStringList, entries);
    QFETCH(bool, hasInput);

    SheetRun run;
    run.fill(entries);
    QCOMPARE(run.print(sheet, false), hasInput);
    QCOMPARE(run.print(sheet, true), hasInput);
}

void TestPrintSheets::placeholders_data()
{
    QTest::addColumn<int>("sheet");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("mandatory");
    QTest::addColumn<int>("optional");
    QTest::addColumn<int>("frames");

    // Sheet 1: institution, first and last name, street, post code, town, telephone and e-mail are mandatory. The
    // optional placeholders of salutation and title wrap in their narrow boxes; only those of department and fax
    // stand on one line.
    QTest::newRow("1 empty") << 1 << QStringList{} << 8 << 2 << 12;
    QTest::newRow("1 filled") << 1 << QStringList{"edStammInstitution=K", "edStammVorname=V", "edStammNachname=N",
                                                  "edStammStrasse=S",     "edStammPLZ=1",     "edStammOrt=O",
                                                  "edStammTelefon=T",     "edStammEMail=E"}
                              << 0 << 2 << 12;
    QTest::newRow("2 empty") << 2 << QStringList{} << 1 << 0 << 1;
    QTest::newRow("3 blank lines") << 3 << QStringList{"memLoesungsansatz= | |"} << 1 << 0 << 1;
    QTest::newRow("4 empty") << 4 << QStringList{} << 1 << 0 << 1;
    QTest::newRow("5 empty") << 5 << QStringList{} << 0 << 2 << 2;
    QTest::newRow("5 other category") << 5 << QStringList{"rbHintergrundKategorieSonstiges"} << 1 << 1 << 2;
    QTest::newRow("5 other reason") << 5 << QStringList{"cbHintergrundSonstigesSachverhalt"} << 1 << 1 << 2;
    QTest::newRow("5 both filled") << 5
                                   << QStringList{"rbHintergrundKategorieSonstiges",
                                                  "cbHintergrundSonstigesSachverhalt",
                                                  "memHintergrundSonstigesKategorie=K",
                                                  "memHintergrundSonstigesSachverhalt=S"}
                                   << 0 << 0 << 2;
    // The counts are printed as optional; the relevance memo and the documents print an empty box.
    QTest::newRow("6 empty") << 6 << QStringList{} << 0 << 3 << 4;
    QTest::newRow("7 empty") << 7 << QStringList{} << 0 << 0 << 2;
}

void TestPrintSheets::placeholders()
{
    QFETCH(int, sheet);
    QFETCH(QStringList, entries);
    QFETCH(int, mandatory);
    QFETCH(int, optional);
    QFETCH(int, frames);

    SheetRun run;
    run.fill(entries);
    run.print(sheet);
    // A placeholder in a narrow box wraps like any text.
    const QString all = run.device.texts().join(u' ');
    QCOMPARE(all.count(MandatoryPlaceholder), mandatory);
    QCOMPARE(all.count(OptionalPlaceholder), optional);
    // Crosses are polylines of two points, frames of five.
    const QList<DeviceCall> lines = run.drawings(DeviceCall::Polyline);
    QCOMPARE(std::count_if(lines.begin(), lines.end(), [](const DeviceCall& c) { return c.points.size() == 5; }),
             frames);
}

void TestPrintSheets::countingPassDrawsNothing_data()
{
    QTest::addColumn<int>("sheet");
    for (int sheet = 1; sheet <= 7; ++sheet) {
        QTest::addRow("%d", sheet) << sheet;
    }
}

void TestPrintSheets::countingPassDrawsNothing()
{
    QFETCH(int, sheet);
    SheetRun run;
    run.fill({"cbHintergrundSonstigesSachverhalt", "rbHintergrundKodierung", "cbDokumenteAnonymisiert"});
    run.print(sheet, false);
    QCOMPARE(run.device.calls().size(), 1);
    const int countedY = run.context.CurY;
    const FontDef countedFont = run.device.canvas().font();

    SheetRun printed;
    printed.fill({"cbHintergrundSonstigesSachverhalt", "rbHintergrundKodierung", "cbDokumenteAnonymisiert"});
    printed.print(sheet, true);
    QCOMPARE(printed.context.CurY, countedY);
    QCOMPARE(printed.device.canvas().font(), countedFont);
}

void TestPrintSheets::titles_data()
{
    QTest::addColumn<int>("sheet");
    QTest::addColumn<QString>("title");

    QTest::newRow("1") << 1 << "1. Stammformblatt";
    QTest::newRow("2") << 2 << "2. Problembeschreibung";
    QTest::newRow("3") << 3 << "3. Lösungsansatz";
    QTest::newRow("4") << 4 << "4. Alternative Lösung";
    QTest::newRow("5") << 5 << "5. Hintergrund";
    QTest::newRow("6") << 6 << "6. Relevanz";
    QTest::newRow("7") << 7 << "7. Dokumente";
}

void TestPrintSheets::titles()
{
    QFETCH(int, sheet);
    QFETCH(QString, title);

    SheetRun run;
    run.print(sheet);
    QCOMPARE(run.context.ContinuationTitle, title + QStringLiteral(" Fortsetzung"));
    // The footer comes first, then the title in Arial 12 bold.
    const QStringList texts = run.device.texts();
    QVERIFY(texts.first().startsWith(u"Anfrage von "));
    QCOMPARE(texts.at(1), QStringLiteral("Seite 1 von 1"));
    const DeviceCall* call = run.find(title);
    QVERIFY(call);
    QCOMPARE(call->at, QPoint(300, 230));
    QCOMPARE(call->font, (FontDef{QStringLiteral("Arial"), 12, true}));
}

void TestPrintSheets::stammLayout()
{
    SheetRun run;
    run.fill({"edStammInstitution=Klinikum Nord", "cmbStammAnrede=Frau", "edStammVorname=Eva", "edStammNachname=Muster",
              "edStammStrasse=Weg 1", "edStammPLZ=50667", "edStammOrt=Köln", "edStammTelefon=0221",
              "edStammEMail=eva@example.org"});
    QVERIFY(run.print(1));

    const FontDef arial8{QStringLiteral("Arial"), 8, false};
    const DeviceCall* note = run.find(labelCaption(Label::lblStammPflichtfelder));
    QVERIFY(note);
    QCOMPARE(note->at, QPoint(300, 280));
    QCOMPARE(note->font, (FontDef{QStringLiteral("Arial"), 12, false}));
    QCOMPARE(run.find(labelCaption(Label::lblStammInstitution))->at, QPoint(300, 370));

    // Institution at 410; the heading at 580, the captions of the name row at 620 and its boxes at 660; the row is
    // one line tall (135), the empty title showing a dash; then seven rows of 210 each, caption 40 above the box.
    const DeviceCall* institution = run.find(QStringLiteral("Klinikum Nord"));
    QCOMPARE(institution->at, QPoint(340, 430));
    QCOMPARE(institution->font, (FontDef{QStringLiteral("Arial"), 10, false}));
    QCOMPARE(run.find(labelCaption(Label::lblStammAnsprechpartner))->at, QPoint(300, 580));
    QCOMPARE(run.find(labelCaption(Label::lblStammAnrede))->at, QPoint(330, 620));
    QCOMPARE(run.find(labelCaption(Label::lblStammNachname))->at, QPoint(1250, 620));
    QCOMPARE(run.find(QStringLiteral("Frau"))->at, QPoint(340, 680));
    QCOMPARE(run.find(QStringLiteral("Frau"))->rect.width(), 90);
    QCOMPARE(run.find(QStringLiteral("Muster"))->at, QPoint(1260, 680));
    const DeviceCall* street = run.find(labelCaption(Label::lblStammStrasse));
    QCOMPARE(street->at, QPoint(300, 1040));
    QCOMPARE(street->font, arial8);
    QCOMPARE(run.find(QStringLiteral("Weg 1"))->at, QPoint(340, 1100));
    QCOMPARE(run.find(QStringLiteral("eva@example.org"))->at, QPoint(340, 2150));

    // Seven marks, all 3 mm left of their boxes: institution, salutation (for the whole name row), street, post
    // code, town, telephone, e-mail.
    QList<int> marks;
    for (const DeviceCall& call : run.device.drawings()) {
        if (call.text == u"*") {
            QCOMPARE(call.at.x(), 300);
            marks.append(call.at.y());
        }
    }
    QCOMPARE(marks, (QList<int>{430, 680, 1100, 1310, 1520, 1730, 2150}));
    // The closing steps: one more row step, then 40 down; the font is left at 8 pt.
    QCOMPARE(run.context.CurY, 2510);
    QCOMPARE(run.device.canvas().font(), arial8);
}

void TestPrintSheets::hintergrundLayout()
{
    SheetRun run;
    run.fill({"rbHintergrundGruppierung", "cbHintergrundEinzelfall", "cbHintergrundKeinStreitfall"});
    QVERIFY(run.print(5));

    QCOMPARE(run.find(labelCaption(Label::lblHintergrundAnfrageAuswahl))->at, QPoint(300, 410));
    QCOMPARE(run.find(labelCaption(Label::lblHintergrundKatAnfrage))->at, QPoint(300, 500));
    const QList<DeviceCall> radios = run.drawings(DeviceCall::Ellipse);
    QList<int> radioY;
    for (const DeviceCall& radio : radios) {
        QCOMPARE(radio.rect.left(), 310);
        QCOMPARE(radio.rect.width(), 25);
        radioY.append(radio.rect.top());
    }
    QCOMPARE(radioY, (QList<int>{550, 595, 640, 685, 760}));
    QCOMPARE(run.find(QStringLiteral("Kodierung"))->at, QPoint(345, 545));
    QCOMPARE(run.find(QString::fromUtf8(fieldDef(Field::rbHintergrundKategorieSonstiges).caption))->at,
             QPoint(345, 755));

    // The category memo's box stands right of "Sonstiges", in the same row.
    const QList<DeviceCall> frames = run.drawings(DeviceCall::Polyline);
    QList<QPoint> boxCorners;
    QList<int> crossedY;
    for (const DeviceCall& frame : frames) {
        if (frame.points.size() == 5) {
            boxCorners.append(frame.points.first());
        } else if (frame.points.first().x() == 314) {
            crossedY.append(frame.points.first().y() - 4);
        }
    }
    QCOMPARE(boxCorners.size(), 2);
    QCOMPARE(boxCorners.first(), QPoint(580, 745));

    const QList<DeviceCall> checks = run.drawings(DeviceCall::Rectangle);
    QCOMPARE(checks.size(), 6);
    // Gruppierung is the fourth radio button; Einzelfall the third check box; no dispute the last one.
    QCOMPARE(crossedY, (QList<int>{685, checks[2].rect.top(), checks[5].rect.top()}));
    QCOMPARE(checks[5].rect.left(), 310);
    QCOMPARE(run.find(QString::fromUtf8(fieldDef(Field::cbHintergrundKeinStreitfall).caption))->at.y(),
             checks[5].rect.top() - 5);
}

void TestPrintSheets::longTextOnSheet()
{
    // A memo of 150 lines on sheet 3 continues over two more pages; the box reports 0 and the cursor moved on.
    SheetRun run;
    QStringList lines;
    for (int i = 0; i < 150; ++i) {
        lines.append(QStringLiteral("Absatz %1 mit Text").arg(i));
    }
    run.fill({QStringLiteral("memLoesungsansatz=") + lines.join(u'|')});
    QVERIFY(run.print(3));
    QCOMPARE(run.device.pages(), 3);
    QCOMPARE(run.device.texts().count(QStringLiteral("3. Lösungsansatz Fortsetzung")), 2);
    QCOMPARE(run.drawings(DeviceCall::Polyline).size(), 3);
    QVERIFY(run.context.CurY > 300);
}

LUMORA_GUI_TEST_MAIN(TestPrintSheets)
#include "tst_printsheets.moc"
