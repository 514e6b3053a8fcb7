#include "FieldFilling.h"
#include "GuiTestMain.h"
#include "PrintTestSupport.h"
#include "core/LumoraError.h"

#include "inquiry/FieldRules.h"
#include "inquiry/Inquiry.h"
#include "inquiry/Labels.h"
#include "print/PrintJob.h"

#include <QRegularExpression>
#include <QTest>

// What a reader of the printed paper sees, on a recording device of fixed metrics: 0.1 mm per pixel, 2 mm per
// character, 4 mm per line, A4 without offsets, content down to y 2870.
namespace {

const PageMetrics A4At254 = a4At254();
constexpr int CharWidth = 20;
constexpr int LineHeight = 40;
constexpr int BottomLimit = 2870;
const FontDef Arial8{QStringLiteral("Arial"), 8, false};

QDateTime fixedClock()
{
    return QDateTime(QDate(2024, 3, 5), QTime(9, 0));
}

QString words(int count, const QString& word)
{
    QStringList list;
    for (int i = 1; i <= count; ++i) {
        list.append(word + QString::number(i));
    }
    return list.join(u' ');
}

QString lines(int count, const QString& word)
{
    QStringList list;
    for (int i = 1; i <= count; ++i) {
        list.append(word + QString::number(i));
    }
    return list.join(QStringLiteral("\r\n"));
}

// A word of 200 characters without a blank, as a long web address.
QString longWord()
{
    QString word = QStringLiteral("https://www.example.org/");
    for (int i = 0; word.size() < 200; ++i) {
        word += QChar(u'a' + i % 26);
    }
    return word;
}

bool isFooter(const DeviceCall& call)
{
    return call.at.y() >= BottomLimit && (call.kind == DeviceCall::TextOut || call.kind == DeviceCall::TextRect);
}

bool isContinuationTitle(const DeviceCall& call)
{
    return call.kind == DeviceCall::TextOut && call.text.endsWith(QStringLiteral(" Fortsetzung")) &&
           call.at == QPoint(330, 230);
}

QString withoutBlanks(QString text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s"));
    return text.remove(blanks);
}

} // namespace

class TestPrintPaper : public QObject
{
    Q_OBJECT

private slots:
    void paper_data();
    void paper();
    void titleOfTheDocument();
    void nameRowWraps();
    void footerIsElided();
    void countedAndDrawnPagesDiffer();
};

void TestPrintPaper::paper_data()
{
    QTest::addColumn<QStringList>("fields"); // "name=text"; a name alone checks the box
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");

    const QString sheet2 = QStringLiteral("memProblembeschreibung=Sachverhalt XY-17");
    // Sheet 1 grows line by line towards the end of its page, with sheet 2 laid out after it.
    for (int count = 20; count <= 280; count += 10) {
        QTest::addRow("sheet 1 with an institution of %d words", count)
            << QStringList{"edStammInstitution=" + words(count, QStringLiteral("Klinik")), sheet2} << 1 << 7;
    }
    // A memo that ends on every line of its page in turn, the last one that fits among them.
    for (int count = 40; count <= 130; ++count) {
        QTest::addRow("memo of %d lines", count)
            << QStringList{"memProblembeschreibung=" + lines(count, QStringLiteral("Zeile"))} << 1 << 7;
    }
    // The documents sheet with its captions before and after a break.
    for (int count = 40; count <= 120; count += 3) {
        QTest::addRow("documents of %d lines", count)
            << QStringList{"memDokumente=" + lines(count, QStringLiteral("Dokument")),
                           "memDokumentePerPost=" + lines(8, QStringLiteral("Post")), "cbDokumenteAnonymisiert"}
            << 7 << 7;
    }
    QTest::newRow("long name row") << QStringList{"cmbStammAnrede=Prof. Dr. med.", "edStammTitel=Dr. habil.",
                                                  "edStammVorname=" + words(40, QStringLiteral("Vorname")),
                                                  "edStammNachname=Muster-Mustermann"}
                                   << 1 << 1;
    QTest::newRow("long footer") << QStringList{"edStammVorname=" + words(30, QStringLiteral("Vorname")),
                                                "edStammNachname=" + words(30, QStringLiteral("Nachname")),
                                                "edStammInstitution=Klinikum"}
                                 << 1 << 7;
    QTest::newRow("long word in a fitted box") << QStringList{"edStammEMail=" + longWord()} << 1 << 1;
    QTest::newRow("long word in a continued box")
        << QStringList{"memLoesungsansatz=" + lines(55, QStringLiteral("Zeile")) + "\r\nVorher " + longWord() +
                       " nachher"}
        << 3 << 3;
    QTest::newRow("long word in a narrow box") << QStringList{"edStammPLZ=" + longWord()} << 1 << 1;
    QTest::newRow("empty inquiry") << QStringList{} << 1 << 7;
    QTest::newRow("range without input") << QStringList{"edStammInstitution=Klinikum"} << 2 << 7;
    QTest::newRow("empty range") << QStringList{"edStammInstitution=Klinikum"} << 4 << 2;
}

// Every page numbered with the number of pages printed; no page that holds only its footer and a continuation
// title; every text whole inside the paper and unclipped; every input printed once; captions of sheet 7 in their
// own font.
void TestPrintPaper::paper()
{
    QFETCH(QStringList, fields);
    QFETCH(int, from);
    QFETCH(int, to);

    Inquiry form;
    FieldRules(form).ResetFields();
    QStringList inputs;
    fillFields(form, fields);
    for (const QString& entry : fields) {
        const qsizetype eq = entry.indexOf(u'=');
        if (eq >= 0) {
            inputs.append(entry.mid(eq + 1));
        }
    }

    RecordingDevice device(A4At254, CharWidth, LineHeight);
    const int pages = printInquiry(device, form, SheetRange{from, to}, fixedClock);
    const bool nothing = (inputs.isEmpty() && !fields.contains(QStringLiteral("cbDokumenteAnonymisiert"))) ||
                         from > to || QTest::currentDataTag() == QByteArray("range without input");
    if (nothing) {
        // Nothing to print: no document at all, not even a blank page.
        QCOMPARE(pages, 0);
        QVERIFY(device.calls().isEmpty());
        return;
    }
    QCOMPARE(device.pages(), pages);

    QList<int> numbered;
    QList<int> content(pages + 1, 0);
    QString body;
    for (const DeviceCall& call : device.drawings()) {
        QVERIFY(call.page >= 1 && call.page <= pages);
        const QRegularExpressionMatch page =
            QRegularExpression(QStringLiteral("^Seite (\\d+) von (\\d+)$")).match(call.text);
        if (page.hasMatch()) {
            QCOMPARE(page.captured(1).toInt(), call.page);
            QCOMPARE(page.captured(2).toInt(), pages);
            numbered.append(call.page);
        }
        // The captions are the program's own texts, far wider here than on paper; what the user wrote, the titles
        // and the footer must stand on the paper.
        const bool caption = call.kind == DeviceCall::TextOut && !call.font.bold && call.font.size != 10;
        if ((call.kind == DeviceCall::TextOut && !caption) || call.kind == DeviceCall::TextRect) {
            const int width = int(call.text.size()) * CharWidth;
            QVERIFY2(call.at.x() >= 0 && call.at.x() + width <= A4At254.physicalWidth, qPrintable(call.text));
            QVERIFY(call.at.y() >= 0 && call.at.y() + LineHeight <= A4At254.physicalHeight);
            if (call.kind == DeviceCall::TextRect) {
                QVERIFY2(width <= call.rect.width(), qPrintable(call.text)); // nothing clipped away
            }
        }
        if (call.kind == DeviceCall::Polyline) {
            for (const QPoint& point : call.points) {
                QVERIFY2(point.x() >= 0 && point.x() <= A4At254.physicalWidth && point.y() <= BottomLimit,
                         qPrintable(QStringLiteral("%1,%2 on page %3").arg(point.x()).arg(point.y()).arg(call.page)));
            }
            QVERIFY2(call.points.first() != call.points.at(2), "an empty frame part");
        }
        if (!isFooter(call) && !isContinuationTitle(call)) {
            ++content[call.page];
            body += call.text;
        }
        if (call.text.startsWith(u"Dokumente") || call.text.startsWith(u"Folgende") ||
            call.text.startsWith(u"Unterlagen")) {
            QCOMPARE(call.font, Arial8);
        }
    }
    QCOMPARE(numbered.size(), pages);
    for (int page = 1; page <= pages; ++page) {
        QVERIFY2(content[page] > 0, qPrintable(QStringLiteral("page %1 holds only its title").arg(page)));
    }
    body = withoutBlanks(body);
    for (const QString& input : inputs) {
        QVERIFY2(body.count(withoutBlanks(input)) == 1, qPrintable(body));
    }
}

void TestPrintPaper::titleOfTheDocument()
{
    Inquiry form;
    FieldRules(form).ResetFields();
    fillFields(form, {QStringLiteral("edStammVorname=Eva"), QStringLiteral("edStammNachname=Muster"),
                      QStringLiteral("edStammInstitution=Klinikum Nord")});
    RecordingDevice device(A4At254, CharWidth, LineHeight);
    printInquiry(device, form, SheetRange{1, 7}, fixedClock);
    QCOMPARE(device.calls().first().kind, DeviceCall::BeginDoc);
    QCOMPARE(device.calls().first().text, QStringLiteral("Anfrage von Eva Muster; Klinikum Nord"));
}

void TestPrintPaper::nameRowWraps()
{
    // The salutation box is 110 wide: 70 of text, three characters a line. Each box shows all of its text.
    Inquiry form;
    FieldRules(form).ResetFields();
    FieldRules(form).setText(Field::cmbStammAnrede, QStringLiteral("Prof. Dr. med."));
    FieldRules(form).setText(Field::edStammInstitution, QStringLiteral("Klinikum"));
    RecordingDevice device(A4At254, CharWidth, LineHeight);
    printInquiry(device, form, SheetRange{1, 1}, fixedClock);
    QStringList salutation;
    QStringList title;
    QList<DeviceCall> frames;
    bool inRow = false;
    for (const DeviceCall& call : device.drawings()) {
        if (call.text == labelCaption(Label::lblStammNachname)) {
            inRow = true;
        }
        if (call.text == labelCaption(Label::lblStammAbteilungBereich)) {
            inRow = false;
        }
        if (inRow && call.kind == DeviceCall::TextRect && call.at.x() == 340) {
            salutation.append(call.text);
        }
        if (inRow && call.kind == DeviceCall::TextRect && call.at.x() == 460) {
            title.append(call.text);
        }
        if (call.kind == DeviceCall::Polyline) {
            frames.append(call);
        }
    }
    QCOMPARE(salutation.join(QString()), QStringLiteral("Prof.Dr.med."));
    QCOMPARE(title, (QStringList{"<", "keine", "Einga", "be >"}));
    // The four boxes of the row stand side by side, with their tops on one line.
    QVERIFY(frames.size() >= 5);
    for (int i = 2; i <= 4; ++i) {
        QCOMPARE(frames[i].points.first().y(), frames[1].points.first().y());
    }
}

void TestPrintPaper::footerIsElided()
{
    Inquiry form;
    FieldRules(form).ResetFields();
    FieldRules(form).setText(Field::edStammVorname, words(40, QStringLiteral("Vorname")));
    FieldRules(form).setText(Field::edStammInstitution, QStringLiteral("Klinikum"));
    RecordingDevice device(A4At254, CharWidth, LineHeight);
    printInquiry(device, form, SheetRange{1, 1}, fixedClock);
    const DeviceCall* left = nullptr;
    const DeviceCall* page = nullptr;
    for (const DeviceCall& call : device.calls()) {
        if (call.text.startsWith(u"Anfrage von ")) {
            left = &call;
        }
        if (call.text.startsWith(u"Seite ")) {
            page = &call;
        }
    }
    QVERIFY(left && page);
    QVERIFY(left->text.endsWith(QChar(0x2026)));
    QVERIFY(left->text.startsWith(QStringLiteral("Anfrage von Vorname1 Vorname2")));
    // It ends 5 mm before the page text begins, as close as a character allows.
    const int end = left->at.x() + int(left->text.size()) * CharWidth;
    QVERIFY2(end <= page->at.x() - 50 && end > page->at.x() - 50 - CharWidth,
             qPrintable(QStringLiteral("%1 / %2").arg(end).arg(page->at.x())));
}

void TestPrintPaper::countedAndDrawnPagesDiffer()
{
    // A printer whose lines grow taller once the job has begun lays the sheet out on more pages than were
    // counted: that is an error, never a wrong footer.
    Inquiry form;
    FieldRules(form).ResetFields();
    FieldRules(form).setText(Field::memProblembeschreibung, lines(40, QStringLiteral("Zeile")));
    RecordingDevice device(A4At254, CharWidth, LineHeight);
    device.setLineHeightWhilePrinting(80);
    try {
        printInquiry(device, form, SheetRange{2, 2}, fixedClock);
        QFAIL("the difference must reach the caller");
    } catch (const LumoraError& error) {
        QCOMPARE(error.message(), QStringLiteral("Der Ausdruck ist fehlerhaft: Seiten gezählt: 1, gedruckt: 2."));
    }
    QCOMPARE(device.calls().last().kind, DeviceCall::EndDoc);
}

LUMORA_GUI_TEST_MAIN(TestPrintPaper)
#include "tst_printpaper.moc"
