#include "FieldFilling.h"
#include "GuiTestMain.h"
#include "PrintTestSupport.h"
#include "core/LumoraError.h"

#include "inquiry/FieldRules.h"
#include "inquiry/Inquiry.h"
#include "inquiry/Labels.h"
#include "print/PrintJob.h"

#include <QMap>
#include <QRegularExpression>
#include <QTest>

#include <numeric>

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

// The caption that heads the part of a box on a page it continues to.
bool isContinuedHeading(const DeviceCall& call)
{
    return call.kind == DeviceCall::TextOut && call.text.endsWith(QStringLiteral(" (Fortsetzung)"));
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
    void lineBreaksInTheTitle();
    void nameRowWraps_data();
    void nameRowWraps();
    void footerIsElided();
    void footerKeepsTheSender_data();
    void footerKeepsTheSender();
    void captionsStayWithTheirBoxes_data();
    void captionsStayWithTheirBoxes();
    void boxesKeepTogether_data();
    void boxesKeepTogether();
    void nameRowStaysAtItsTop();
    void sameLayoutAtEveryResolution_data();
    void sameLayoutAtEveryResolution();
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
            // 3 mm stay free above the footer.
            QVERIFY2(isFooter(call) || call.at.y() + LineHeight <= BottomLimit - 30, qPrintable(call.text));
            if (call.kind == DeviceCall::TextRect) {
                QVERIFY2(width <= call.rect.width(), qPrintable(call.text)); // nothing clipped away
            }
        }
        if (call.kind == DeviceCall::Polyline) {
            for (const QPoint& point : call.points) {
                QVERIFY2(point.x() >= 0 && point.x() <= A4At254.physicalWidth && point.y() <= BottomLimit - 30,
                         qPrintable(QStringLiteral("%1,%2 on page %3").arg(point.x()).arg(point.y()).arg(call.page)));
            }
            QVERIFY2(call.points.first() != call.points.at(2), "an empty frame part");
        }
        if (call.kind == DeviceCall::Polyline || call.kind == DeviceCall::Rectangle ||
            call.kind == DeviceCall::Ellipse) {
            // Frames survive a fax and read firm on a screen; the crosses that carry a choice read black.
            QVERIFY2(call.penWidth >= 0.5, qPrintable(QString::number(call.penWidth)));
        }
        if (!isFooter(call) && !isContinuationTitle(call) && !isContinuedHeading(call)) {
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

void TestPrintPaper::lineBreaksInTheTitle()
{
    // A hand-made file may hold line breaks in one-line fields: title and footer show blanks there, never glued words.
    Inquiry form;
    FieldRules(form).ResetFields();
    form.setText(Field::edStammVorname, QStringLiteral("Anna\r\nMaria"));
    form.setText(Field::edStammNachname, QStringLiteral("Muster\rFrau"));
    form.setText(Field::edStammInstitution, QStringLiteral("Klinikum\nNord\u2029Haus"));
    RecordingDevice device(A4At254, CharWidth, LineHeight);
    printInquiry(device, form, SheetRange{1, 1}, fixedClock);
    const QString title = QStringLiteral("Anfrage von Anna Maria Muster Frau; Klinikum Nord Haus");
    QCOMPARE(device.calls().first().text, title);
    QVERIFY(device.texts().contains(title));
}

void TestPrintPaper::nameRowWraps_data()
{
    // The salutation box is 110 wide, the title box 130: 90 and 110 of text, four and five characters a line.
    QTest::addColumn<QString>("salutation");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("salutationLines");
    QTest::addColumn<QStringList>("titleLines");

    QTest::newRow("salutation, no title") << "Prof. Dr. med."
                                          << "" << QStringList{"Prof", ".", "Dr.", "med."} << QStringList{"\u2013"};
    QTest::newRow("neither") << ""
                             << " " << QStringList{"\u2013"} << QStringList{"\u2013"};
    QTest::newRow("title of whole words") << "Frau"
                                          << "Dr. med." << QStringList{"Frau"} << QStringList{"Dr.", "med."};
}

void TestPrintPaper::nameRowWraps()
{
    // Each box shows all of its text, an empty salutation or title a dash on one line; the four frames of the row
    // stand side by side, as tall as the tallest.
    QFETCH(QString, salutation);
    QFETCH(QString, title);
    QFETCH(QStringList, salutationLines);
    QFETCH(QStringList, titleLines);

    Inquiry form;
    FieldRules(form).ResetFields();
    FieldRules(form).setText(Field::cmbStammAnrede, salutation);
    FieldRules(form).setText(Field::edStammTitel, title);
    FieldRules(form).setText(Field::edStammInstitution, QStringLiteral("Klinikum"));
    RecordingDevice device(A4At254, CharWidth, LineHeight);
    printInquiry(device, form, SheetRange{1, 1}, fixedClock);
    QStringList shownSalutation;
    QStringList shownTitle;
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
            shownSalutation.append(call.text);
        }
        if (inRow && call.kind == DeviceCall::TextRect && call.at.x() == 460) {
            shownTitle.append(call.text);
        }
        if (call.kind == DeviceCall::Polyline) {
            frames.append(call);
        }
    }
    QCOMPARE(shownSalutation, salutationLines);
    QCOMPARE(shownTitle, titleLines);
    QVERIFY(frames.size() >= 5);
    for (int i = 2; i <= 4; ++i) {
        QCOMPARE(frames[i].points.first().y(), frames[1].points.first().y());
        QCOMPARE(frames[i].points.at(2).y(), frames[1].points.at(2).y());
    }
}

void TestPrintPaper::footerIsElided()
{
    // Long names give way to the institution, which names the sender; the cut falls after a whole word; and every
    // page of the printout, "Seite 9 von 12" as "Seite 12 von 12", shows the same footer.
    Inquiry form;
    FieldRules(form).ResetFields();
    FieldRules(form).setText(Field::edStammVorname, words(40, QStringLiteral("Vorname")));
    FieldRules(form).setText(Field::edStammInstitution, QStringLiteral("Klinikum Nord"));
    FieldRules(form).setText(Field::memProblembeschreibung, lines(700, QStringLiteral("Zeile")));
    RecordingDevice device(A4At254, CharWidth, LineHeight);
    const int pages = printInquiry(device, form, SheetRange{1, 2}, fixedClock);
    QVERIFY(pages >= 10);
    QStringList footers;
    int widestPageX = A4At254.physicalWidth;
    for (const DeviceCall& call : device.drawings()) {
        if (call.text.startsWith(u"Anfrage von ")) {
            footers.append(call.text);
        }
        if (call.text.startsWith(u"Seite ")) {
            widestPageX = std::min(widestPageX, call.at.x());
        }
    }
    QCOMPARE(footers.size(), pages);
    QCOMPARE(footers.count(footers.first()), pages);
    const QRegularExpressionMatch cut =
        QRegularExpression(QStringLiteral("^Anfrage von (.*)\u2026; Klinikum Nord$")).match(footers.first());
    QVERIFY2(cut.hasMatch(), qPrintable(footers.first()));
    const QStringList kept = cut.captured(1).split(u' ');
    QVERIFY(kept.size() >= 2);
    QCOMPARE(cut.captured(1), words(int(kept.size()), QStringLiteral("Vorname")));
    // It ends 5 mm before the widest page text begins.
    const int end = 330 + int(footers.first().size()) * CharWidth;
    QVERIFY2(end <= widestPageX - 50, qPrintable(QStringLiteral("%1 / %2").arg(end).arg(widestPageX)));
}

void TestPrintPaper::footerKeepsTheSender_data()
{
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("institution");

    const QString compound = QStringLiteral("Zentralabteilungfuermedizincontrollingundabrechnungsmanagement");
    QTest::newRow("long institution with its IK")
        << "Anna-Lena"
        << "Musterfrau"
        << "Universitaetsklinikum Schleswig-Holstein Campus Kiel Klinik fuer Innere Medizin, IK 261234567";
    QTest::newRow("long compound") << "Eva"
                                   << "Muster"
                                   << "Staedtisches Klinikum " + compound + " Karlsruhe";
    QTest::newRow("compound at the end") << "Eva"
                                         << "Muster"
                                         << "Staedtisches Klinikum Karlsruhe " + compound;
    QTest::newRow("hyphenated institution") << "Eva"
                                            << "Muster" << words(30, QStringLiteral("Zentrum")).replace(u' ', u'-');
    QTest::newRow("institution of words") << "Eva"
                                          << "" << words(30, QStringLiteral("Zentrum"));
    QTest::newRow("empty names") << ""
                                 << "" << words(30, QStringLiteral("Abteilung"));
    QTest::newRow("long first names") << words(20, QStringLiteral("Vorname")) << "Muster"
                                      << "Klinikum Nord, IK 260000001";
    QTest::newRow("long surname") << "Eva" << words(12, QStringLiteral("Nachname")) << "Klinikum Nord IK260000001";
}

void TestPrintPaper::footerKeepsTheSender()
{
    // Whatever gives way, the surname and the institution's last word (its place or its IK) stay, and every cut
    // falls at a blank or after a hyphen, however far back that lies.
    QFETCH(QString, firstName);
    QFETCH(QString, surname);
    QFETCH(QString, institution);

    Inquiry form;
    FieldRules(form).ResetFields();
    FieldRules(form).setText(Field::edStammVorname, firstName);
    FieldRules(form).setText(Field::edStammNachname, surname);
    FieldRules(form).setText(Field::edStammInstitution, institution);
    RecordingDevice device(A4At254, CharWidth, LineHeight);
    printInquiry(device, form, SheetRange{1, 1}, fixedClock);
    QString footer;
    int pageX = 0;
    for (const DeviceCall& call : device.drawings()) {
        if (call.text.startsWith(u"Anfrage von ")) {
            footer = call.text;
        }
        if (call.text.startsWith(u"Seite ")) {
            pageX = call.at.x();
        }
    }
    QVERIFY2(footer.contains(u'\u2026'), qPrintable(footer)); // every row is too long for the footer
    QVERIFY2(330 + footer.size() * CharWidth <= pageX - 50, qPrintable(footer));
    if (surname.size() < 40) {
        QVERIFY2(footer.contains(u' ' + surname + u';') || surname.isEmpty(), qPrintable(footer));
    }
    const QString last = institution.split(QRegularExpression(QStringLiteral("[ -]"))).last();
    // A last word too long to stand beside the surname gives way to the surname, at a word.
    QVERIFY2(footer.endsWith(last.size() < 40 ? last : QStringLiteral("\u2026")), qPrintable(footer));
    // Each piece of the footer is a whole word of what was entered, or the front of a hyphenated one.
    const QStringList source = (firstName + u' ' + surname + u' ' + institution).split(u' ', Qt::SkipEmptyParts);
    QString rest = footer.mid(QStringLiteral("Anfrage von ").size());
    rest.replace(u'\u2026', u' ').replace(u';', u' ');
    for (const QString& piece : rest.split(u' ', Qt::SkipEmptyParts)) {
        const bool whole =
            source.contains(piece) || std::any_of(source.begin(), source.end(), [&piece](const QString& word) {
                return piece.endsWith(u'-') ? word.startsWith(piece)
                                            : word.endsWith(piece) && word.contains(u'-' + piece);
            });
        QVERIFY2(whole, qPrintable(piece + QStringLiteral(" in ") + footer));
    }
}

void TestPrintPaper::captionsStayWithTheirBoxes_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<int>("sheet");
    QTest::addColumn<QStringList>("together"); // texts whose last drawing stands on one page

    const QString category = QString::fromUtf8(fieldDef(categoryGroup().sonstigesMemo).name);
    const QString firstReason = QString::fromUtf8(fieldDef(reasonGroup().choices.at(0)).caption);
    const QString secondReason = QString::fromUtf8(fieldDef(reasonGroup().choices.at(1)).caption);
    const QString thirdReason = QString::fromUtf8(fieldDef(reasonGroup().choices.at(2)).caption);
    const QString fourthReason = QString::fromUtf8(fieldDef(reasonGroup().choices.at(3)).caption);
    const QString reasonMemo = QString::fromUtf8(fieldDef(reasonGroup().sonstigesMemo).name);
    for (int count = 40; count <= 130; ++count) {
        QTest::addRow("documents of %d lines", count)
            << QStringList{"memDokumente=" + lines(count, QStringLiteral("Dokument")), "memDokumentePerPost=Post"} << 7
            << QStringList{labelCaption(Label::lblDokumenteRelevantPerPost), labelCaption(Label::lblDokumentePerPost),
                           "Post"};
        QTest::addRow("category memo of %d lines", count)
            << QStringList{category + "=" + lines(count, QStringLiteral("Kategorie")), reasonMemo + "=Grund"} << 5
            << QStringList{labelCaption(Label::lblHintergrundSachverhaltAuswahl),
                           labelCaption(Label::lblHintergrundKatSachverhalt),
                           firstReason,
                           secondReason,
                           thirdReason,
                           fourthReason,
                           "Grund"};
        for (int post = 0; post <= 6; post += 2) {
            QTest::addRow("documents of %d lines, %d by post", count, post)
                << QStringList{"memDokumente=" + lines(count, QStringLiteral("Dokument")),
                               "memDokumentePerPost=" + lines(post, QStringLiteral("Post")), "cbDokumenteAnonymisiert"}
                << 7
                << QStringList{post > 0 ? QStringLiteral("Post%1").arg(post) : labelCaption(Label::lblDokumentePerPost),
                               QString::fromUtf8(fieldDef(Field::cbDokumenteAnonymisiert).caption)};
        }
    }
    for (int count = 20; count <= 280; count += 4) {
        QTest::addRow("institution of %d words", count)
            << QStringList{"edStammInstitution=" + words(count, QStringLiteral("Klinik")), "edStammVorname=Eva"} << 1
            << QStringList{labelCaption(Label::lblStammAnsprechpartner), labelCaption(Label::lblStammVorname), "Eva"};
    }
}

void TestPrintPaper::captionsStayWithTheirBoxes()
{
    QFETCH(QStringList, fields);
    QFETCH(int, sheet);
    QFETCH(QStringList, together);

    Inquiry form;
    FieldRules(form).ResetFields();
    fillFields(form, fields);
    RecordingDevice device(A4At254, CharWidth, LineHeight);
    printInquiry(device, form, SheetRange{sheet, sheet}, fixedClock);
    QList<int> pages;
    for (const QString& text : together) {
        int page = 0;
        for (const DeviceCall& call : device.drawings()) {
            if (call.text == text) {
                page = call.page;
            }
        }
        QVERIFY2(page > 0, qPrintable(text));
        pages.append(page);
    }
    QCOMPARE(pages.count(pages.first()), pages.size());
}

void TestPrintPaper::boxesKeepTogether_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<int>("sheet");
    QTest::addColumn<int>("boxLines"); // the box's lines are "Box1", "Box2", ...

    // One word a line in a box 1570 wide, for the edits that hold no line break.
    const auto wordLines = [](int count) {
        QStringList list;
        for (int i = 1; i <= count; ++i) {
            list.append(QStringLiteral("Box%1").arg(i) + QString(66, u'x'));
        }
        return list.join(u' ');
    };
    const QString reasonMemo = QString::fromUtf8(fieldDef(reasonGroup().sonstigesMemo).name);
    for (int lines : {2, 3, 4, 7, 75}) {
        // Each filler ends the page before the box on every line in turn, so the box meets the page's end at each
        // of its lines.
        for (int filler = 40; filler <= 66; ++filler) {
            QTest::addRow("sheet 1, institution of %d lines, %d-line box", filler, lines)
                << QStringList{"edStammInstitution=" + ::words(filler, QStringLiteral("Klinik")).replace(u' ', u'\n'),
                               "edStammEMail=" + wordLines(lines)}
                << 1 << lines;
            QTest::addRow("sheet 5, category of %d lines, %d-line box", filler, lines)
                << QStringList{QString::fromUtf8(fieldDef(categoryGroup().sonstigesMemo).name) + "=" +
                                   ::lines(filler, QStringLiteral("Kategorie")),
                               reasonMemo + "=" + ::lines(lines, QStringLiteral("Box"))}
                << 5 << lines;
            QTest::addRow("sheet 6, clinics of %d lines, %d-line box", filler, lines)
                << QStringList{"edRelevanzAnzahlKliniken=" + ::words(filler, QStringLiteral("K")).replace(u' ', u'\n'),
                               "memRelevanzPexalSystem=" + ::lines(lines, QStringLiteral("Box"))}
                << 6 << lines;
            QTest::addRow("sheet 7, documents of %d lines, %d-line box", filler, lines)
                << QStringList{"memDokumente=" + ::lines(filler, QStringLiteral("Dokument")),
                               "memDokumentePerPost=" + ::lines(lines, QStringLiteral("Box")),
                               "cbDokumenteAnonymisiert"}
                << 7 << lines;
        }
    }
    for (int lines = 40; lines <= 140; ++lines) {
        QTest::addRow("sheet 2, memo of %d lines", lines)
            << QStringList{"memProblembeschreibung=" + ::lines(lines, QStringLiteral("Box"))} << 2 << lines;
    }
}

void TestPrintPaper::boxesKeepTogether()
{
    // A box of up to four lines stands on one page; a longer one shows at least two lines on every page it spans,
    // and on each page it continues to, its caption with "(Fortsetzung)" heads it.
    QFETCH(QStringList, fields);
    QFETCH(int, sheet);
    QFETCH(int, boxLines);

    Inquiry form;
    FieldRules(form).ResetFields();
    fillFields(form, fields);
    RecordingDevice device(A4At254, CharWidth, LineHeight);
    printInquiry(device, form, SheetRange{sheet, sheet}, fixedClock);
    QMap<int, int> linesOnPage;
    QMap<int, QString> headings;
    for (const DeviceCall& call : device.drawings()) {
        if (call.text.startsWith(u"Box")) {
            ++linesOnPage[call.page];
        }
        if (call.text.endsWith(u"(Fortsetzung)") && !headings.contains(call.page)) {
            headings[call.page] = call.text;
        }
    }
    const QList<int> pages = linesOnPage.keys();
    QCOMPARE(std::accumulate(linesOnPage.begin(), linesOnPage.end(), 0), boxLines);
    if (boxLines <= 4) {
        QCOMPARE(pages.size(), 1);
        return;
    }
    QCOMPARE(pages.last() - pages.first() + 1, pages.size());
    for (int page : pages) {
        QVERIFY2(linesOnPage[page] >= 2, qPrintable(QStringLiteral("page %1").arg(page)));
        if (page != pages.first()) {
            QVERIFY2(headings.contains(page), qPrintable(QStringLiteral("page %1").arg(page)));
            QVERIFY(!headings[page].contains(u':'));
        }
    }
}

void TestPrintPaper::nameRowStaysAtItsTop()
{
    // A first name longer than a page continues over the pages after it; the other boxes of the row stay beside
    // its top, side by side.
    Inquiry form;
    FieldRules(form).ResetFields();
    FieldRules(form).setText(Field::cmbStammAnrede, QStringLiteral("Frau"));
    FieldRules(form).setText(Field::edStammVorname, words(500, QStringLiteral("Vorname")));
    FieldRules(form).setText(Field::edStammNachname, QStringLiteral("Muster"));
    FieldRules(form).setText(Field::edStammInstitution, QStringLiteral("Klinikum"));
    RecordingDevice device(A4At254, CharWidth, LineHeight);
    printInquiry(device, form, SheetRange{1, 1}, fixedClock);
    QMap<int, DeviceCall> frameAt; // by left edge: the first frame drawn there
    int captionY = -1;
    for (const DeviceCall& call : device.drawings()) {
        if (call.text == labelCaption(Label::lblStammNachname)) {
            captionY = call.at.y();
        }
        if (call.kind == DeviceCall::Polyline && call.points.size() == 5 && captionY >= 0 &&
            !frameAt.contains(call.points.first().x())) {
            frameAt.insert(call.points.first().x(), call);
        }
    }
    const QList<int> lefts = {330, 450, 590, 1250};
    for (int left : lefts) {
        QVERIFY2(frameAt.contains(left), qPrintable(QString::number(left)));
        QCOMPARE(frameAt[left].page, frameAt[330].page);
    }
    // The short boxes begin at the row's top; the long one's first part begins 1 mm above its first line there.
    QCOMPARE(frameAt[450].points.first().y(), frameAt[330].points.first().y());
    QCOMPARE(frameAt[1250].points.first().y(), frameAt[330].points.first().y());
    QVERIFY(frameAt[590].points.first().y() <= frameAt[330].points.first().y() + 10);
    QVERIFY(device.pages() >= 3);
}

void TestPrintPaper::sameLayoutAtEveryResolution_data()
{
    QTest::addColumn<QStringList>("fields");

    // Lines of every length from one word up, so that some of them meet the edge of their box to a fraction of a
    // pixel at some resolution.
    QStringList paragraphs;
    for (int i = 1; i <= 160; ++i) {
        paragraphs.append(words(i % 23 + 1, QStringLiteral("Wort")) + QStringLiteral(" Ende%1").arg(i));
    }
    QTest::newRow("memos") << QStringList{"edStammInstitution=Klinikum Nord", "edStammNachname=Muster",
                                          "memProblembeschreibung=" + paragraphs.join(QStringLiteral("\r\n")),
                                          "memLoesungsansatz=" + paragraphs.mid(40).join(u' ')};
    QTest::newRow("long words") << QStringList{"edStammInstitution=" + longWord() + longWord(),
                                               "memDokumente=" + paragraphs.mid(90).join(QStringLiteral("\r\n\r\n"))};
}

void TestPrintPaper::sameLayoutAtEveryResolution()
{
    // A printer at 300 dpi, the PDF files at 600 and the window's printer at 1200 measure a text each at their own
    // resolution, rounding differently: laid out at one resolution, they all break the same lines and pages.
    QFETCH(QStringList, fields);

    Inquiry form;
    FieldRules(form).ResetFields();
    fillFields(form, fields);
    QList<QStringList> layouts;
    for (int dpi : {300, 600, 1200}) {
        const PageMetrics metrics{dpi, dpi, 2480 * dpi / 300, 3508 * dpi / 300, 50 * dpi / 300, 50 * dpi / 300};
        RecordingDevice device(metrics);
        device.setPointMetrics(5.15, 11.4);
        printInquiry(device, form, SheetRange{1, 7}, fixedClock);
        QStringList pages;
        for (const DeviceCall& call : device.drawings()) {
            if (call.kind == DeviceCall::TextOut || call.kind == DeviceCall::TextRect) {
                pages.append(QStringLiteral("%1: %2").arg(call.page).arg(call.text));
            }
        }
        layouts.append(pages);
    }
    QVERIFY(layouts[0].size() > 30);
    QCOMPARE(layouts[0], layouts[1]);
    QCOMPARE(layouts[2], layouts[1]);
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
