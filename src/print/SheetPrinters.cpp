#include "print/SheetPrinters.h"

#include "inquiry/Inquiry.h"
#include "inquiry/Labels.h"
#include "print/FieldBoxes.h"
#include "print/PrintContext.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

constexpr bool Mandatory = true;
constexpr bool Optional = false;
constexpr bool Marked = true;
constexpr bool Unmarked = false;
constexpr int NoLineLimit = 0;

// The fields and captions of one sheet as the printers use them, and the frame every sheet begins with.
class SheetLayout
{
public:
    SheetLayout(TPrintContext& context, const char* title) : c(context)
    {
        c.ContinuationTitle = QString::fromUtf8(title) + QStringLiteral(" Fortsetzung");
        c.PrintPageFooter();
        c.SetPrintFont(PrintFontName, 12, true);
        c.PrintText(300, 230, QString::fromUtf8(title));
    }

    void font(int size) { c.SetPrintFont(PrintFontName, size, false); }
    void caption(Label label, int x, int y) { c.PrintText(x, y, labelCaption(label)); }
    // The caption of a check box or radio button.
    void caption(Field button, int x, int y) { c.PrintText(x, y, QString::fromUtf8(fieldDef(button).caption)); }

    const QString& text(Field field) const { return c.form.text(field); }
    bool checked(Field field) const { return c.form.isChecked(field); }

    int edit(Field field, int x, int width, bool mandatory, int maxLines, bool marked, const BoxFlow& flow)
    {
        return PrintEditField(c, text(field), x, width, mandatory, maxLines, marked, 0, flow);
    }
    int memo(Field field, int x, int width, bool mandatory, int maxLines, bool marked, const BoxFlow& flow)
    {
        return PrintMemoField(c, text(field), x, width, mandatory, maxLines, marked, 0, flow);
    }
    int box(Field field, int x, int width, const BoxFlow& flow)
    {
        return PrintFieldBox(c, text(field), x, width, NoLineLimit, Unmarked, 0, flow);
    }
    // A caption that would end a page while its box begins on the next one goes there with the box: the steps
    // between them and the start of the box (all of a short one, two lines of a long one) stay on one page. The
    // text as the box shows it. Leaves the box's font set.
    void keepWithBox(int steps, const QString& shown, int width, const BoxFlow& flow = {})
    {
        font(10);
        c.KeepOnPage(steps + boxStartHeight(c, shown, width, flow));
    }

    void endRow(int height)
    {
        c.RowHeight = height;
        c.Advance(c.RowHeight, 90, 80);
    }

    TPrintContext& c;
};

// The choices of a group of sheet 5 one below the other, each with its button left of its caption, then "Sonstiges"
// with its memo box right of it. The box is mandatory while "Sonstiges" is chosen.
void printChoiceGroup(SheetLayout& s, const ChoiceGroup& group)
{
    TPrintContext& context = s.c;
    const auto drawButton = [&](int y, Field choice) {
        if (group.kind == FieldKind::RadioButton) {
            DrawRadioButton(context, 310, y, 25, s.checked(choice));
        } else {
            DrawCheckBox(context, 310, y, 25, s.checked(choice));
        }
    };
    for (Field choice : group.choices) {
        drawButton(context.CurY + 5, choice);
        s.caption(choice, 345, context.CurY);
        // The named choices stand 45 apart. The row of "Sonstiges" below them holds a memo box, framed from the
        // row's top, with its button and caption 10 lower on the box's first line; 20 more keep the frame off the
        // caption above.
        context.Advance(0, choice == group.choices.back() ? 65 : 45, 0);
    }
    drawButton(context.CurY + 15, group.sonstiges);
    s.caption(group.sonstiges, 345, context.CurY + 10);
    // The box stands right of the button, in the same row.
    s.font(10);
    const BoxFlow flow{QString::fromUtf8(group.sonstigesMemoSpoken)};
    const int height = s.memo(group.sonstigesMemo, 580, 1200, s.checked(group.sonstiges), NoLineLimit, Unmarked, flow);
    context.Advance(height, 90, 80);
}

bool printFreeText(TPrintContext& context, const char* title, Label label, Label fillInLabel, Field memo)
{
    SheetLayout s(context, title);
    s.font(8);
    s.caption(label, 310, 410);
    s.font(8);
    s.caption(fillInLabel, 1620, 410);
    context.CurY = 450;
    s.font(10);
    const QString text = s.text(memo);
    context.CurY +=
        PrintMemoField(context, text, 300, 1570, Mandatory, NoLineLimit, Unmarked, 0, BoxFlow{labelCaption(label)});
    return !text.isEmpty();
}

// The name row: four boxes side by side that wrap like every box of this sheet, all four as tall as the tallest.
// A row that no longer fits below its captions goes to the next page with them, so that its boxes stand side by
// side.
void printNameRow(SheetLayout& s, TPrintContext& context)
{
    struct NameBox
    {
        Field field;
        int x;
        int width;
        bool mandatory;
        bool marked;
        Label caption;
    };
    const NameBox nameRow[] = {{Field::cmbStammAnrede, 330, 110, Optional, Marked, Label::lblStammAnrede},
                               {Field::edStammTitel, 450, 130, Optional, Unmarked, Label::lblStammTitel},
                               {Field::edStammVorname, 590, 650, Mandatory, Unmarked, Label::lblStammVorname},
                               {Field::edStammNachname, 1250, 650, Mandatory, Unmarked, Label::lblStammNachname}};
    // Salutation and title are most often empty, and their boxes are far too narrow for "< keine Eingabe >", which
    // would stand there torn into four lines: a dash says the same on one.
    const auto shown = [&s](const NameBox& box) {
        const QString& text = s.text(box.field);
        return !box.mandatory && trimBlanks(text).isEmpty() ? QStringLiteral("\u2013") : text;
    };
    s.font(10);
    int nameRowHeight = 0;
    for (const NameBox& box : nameRow) {
        nameRowHeight = std::max(nameRowHeight, measureEditField(context, shown(box), box.width, box.mandatory));
    }
    // The heading stays with the row, and so do the captions when the heading and the row together are taller
    // than a page.
    context.KeepOnPage(40 + 40 + nameRowHeight);
    s.font(8);
    s.caption(Label::lblStammAnsprechpartner, 300, context.CurY);
    context.Advance(0, 40, 0);
    context.KeepOnPage(40 + nameRowHeight);
    s.caption(Label::lblStammAnrede, 330, context.CurY);
    s.caption(Label::lblStammTitel, 450, context.CurY);
    s.caption(Label::lblStammVorname, 590, context.CurY);
    s.caption(Label::lblStammNachname, 1250, context.CurY);
    context.Advance(0, 40, 0);

    s.font(10);
    context.RowHeight = 0;
    const int rowTop = context.CurY;
    // A name longer than a page continues over the pages after it; the boxes that fit stand at the row's top, so
    // they are printed first, each as tall as it is, and the long one after them.
    const bool rowFits = context.Fits(nameRowHeight);
    std::vector<const NameBox*> order;
    for (const NameBox& box : nameRow) {
        if (rowFits || context.Fits(measureEditField(context, shown(box), box.width, box.mandatory))) {
            order.push_back(&box);
        }
    }
    for (const NameBox& box : nameRow) {
        if (std::find(order.begin(), order.end(), &box) == order.end()) {
            order.push_back(&box);
        }
    }
    bool continued = false;
    for (const NameBox* box : order) {
        const int height =
            PrintEditField(context, shown(*box), box->x, box->width, box->mandatory, NoLineLimit, box->marked,
                           rowFits ? nameRowHeight : 0, BoxFlow{labelCaption(box->caption)});
        continued = continued || context.CurY != rowTop;
        // A continued box has moved the cursor below its last line, which the row's step starts from.
        context.RowHeight = continued ? 0 : std::max(context.RowHeight, height);
    }
    context.Advance(context.RowHeight, 90, 80);
}

// The address rows below the name row, each caption above its box.
void printAddressRows(SheetLayout& s, TPrintContext& context)
{
    struct Row
    {
        Label label;
        Field field;
        int width;
        bool mandatory;
    };
    for (const Row& row : std::initializer_list<Row>{
             {Label::lblStammAbteilungBereich, Field::edStammAbteilungBereich, 1570, false},
             {Label::lblStammStrasse, Field::edStammStrasse, 1570, true},
             {Label::lblStammPLZ, Field::edStammPLZ, 570, true},
             {Label::lblStammOrt, Field::edStammOrt, 1570, true},
             {Label::lblStammTelefon, Field::edStammTelefon, 570, true},
             {Label::lblStammFax, Field::edStammFax, 570, false},
             {Label::lblStammEMail, Field::edStammEMail, 1570, true},
         }) {
        const BoxFlow flow{labelCaption(row.label)};
        s.keepWithBox(40, shownMemoText(s.text(row.field) + QStringLiteral("\r\n"), row.mandatory), row.width, flow);
        s.font(8);
        s.caption(row.label, 300, context.CurY);
        context.Advance(0, 40, 0);
        s.font(10);
        s.endRow(s.edit(row.field, 330, row.width, row.mandatory, NoLineLimit, row.mandatory, flow));
    }
}

// Salutation and title alone are no input.
bool stammHasInput(const SheetLayout& s)
{
    const auto filled = [&s](Field field) { return !s.text(field).isEmpty(); };
    const std::initializer_list<Field> fields = {
        Field::edStammInstitution, Field::edStammVorname, Field::edStammNachname, Field::edStammAbteilungBereich,
        Field::edStammStrasse,     Field::edStammPLZ,     Field::edStammOrt,      Field::edStammTelefon,
        Field::edStammFax,         Field::edStammEMail};
    return std::any_of(fields.begin(), fields.end(), filled);
}

} // namespace

bool PrintStamm(TPrintContext& context)
{
    SheetLayout s(context, "1. Stammformblatt");
    s.font(12);
    s.caption(Label::lblStammPflichtfelder, 300, 280);
    s.font(8);
    s.caption(Label::lblStammInstitution, 300, 370);
    context.CurY = 410;
    s.font(10);
    s.endRow(s.edit(Field::edStammInstitution, 330, 1570, Mandatory, NoLineLimit, Marked,
                    BoxFlow{labelCaption(Label::lblStammInstitution)}));

    printNameRow(s, context);
    printAddressRows(s, context);
    // The sheet's foot, which the institute's staff expect below the address block of sheet 1: the last row's step
    // once more, then 40 further down. A least step of -40 asks for no room below the cursor, so this last step breaks
    // the page only when the cursor already stands more than 40 below the bottom limit.
    context.Advance(context.RowHeight, 90, 80);
    context.Advance(-40, -40, 80);
    s.font(8);

    return stammHasInput(s);
}

bool PrintProblembeschreibung(TPrintContext& context)
{
    return printFreeText(context, "2. Problembeschreibung", Label::lblProblembeschreibung,
                         Label::lblProblembeschreibungImmerAusfuellen, Field::memProblembeschreibung);
}

bool PrintLoesung(TPrintContext& context)
{
    return printFreeText(context, "3. Lösungsansatz", Label::lblLoesungsansatz, Label::lblLoesungsansatzImmerAusfuellen,
                         Field::memLoesungsansatz);
}

bool PrintAltLoesung(TPrintContext& context)
{
    return printFreeText(context, "4. Alternative Lösung", Label::lblAltLoesungsansatz,
                         Label::lblAltLoesungsansatzImmerAusfuellen, Field::memAltLoesungsansatz);
}

bool PrintHintergrund(TPrintContext& context)
{
    SheetLayout s(context, "5. Hintergrund");
    s.font(10);
    s.caption(Label::lblHintergrundAnfrageAuswahl, 300, 410);
    context.CurY = 410;
    context.Advance(0, 90, 0);
    s.font(8);
    s.caption(Label::lblHintergrundKatAnfrage, 300, context.CurY);
    context.Advance(0, 45, 0);

    printChoiceGroup(s, categoryGroup());
    context.Advance(0, 45, 0);

    // The headings stay with the group, and the five reasons stand on one page: 90 and 45 below the headings, 45
    // between the named reasons and 65 below the fourth, then the row of "Sonstiges" with the start of its box.
    const ChoiceGroup& reasons = reasonGroup();
    s.font(10);
    const int sonstigesRow = std::max(
        15 + 25,
        boxStartHeight(context, shownMemoText(s.text(reasons.sonstigesMemo), s.checked(reasons.sonstiges)), 1200));
    context.KeepOnPage(90 + 45 + 45 + 45 + 45 + 65 + sonstigesRow);
    s.font(10);
    s.caption(Label::lblHintergrundSachverhaltAuswahl, 300, context.CurY);
    context.Advance(0, 90, 0);
    s.font(8);
    s.caption(Label::lblHintergrundKatSachverhalt, 300, context.CurY);
    context.Advance(0, 45, 0);

    printChoiceGroup(s, reasons);

    s.font(8);
    DrawCheckBox(context, 310, context.CurY + 5, 25, s.checked(Field::cbHintergrundKeinStreitfall));
    s.caption(Field::cbHintergrundKeinStreitfall, 345, context.CurY);

    // Any choice made, the assurance included, or any text in a "Sonstiges" memo.
    bool input = s.checked(Field::cbHintergrundKeinStreitfall);
    for (const ChoiceGroup* group : {&categoryGroup(), &reasonGroup()}) {
        for (Field choice : group->allChoices()) {
            input = input || s.checked(choice);
        }
        input = input || !trimBlanks(s.text(group->sonstigesMemo)).isEmpty();
    }
    return input;
}

bool PrintRelevanz(TPrintContext& context)
{
    SheetLayout s(context, "6. Relevanz");
    s.font(12);
    s.caption(Label::lblRelevanzImmerAusfuellen, 300, 280);
    s.font(8);
    s.caption(Label::lblRelevanzAnzahlFaelle, 310, 410);
    s.font(8);
    context.CurY = 490;
    s.caption(Label::lblRelevanzDiesesJahr, 310, context.CurY + 15);
    s.font(10);
    const int thisYear = s.edit(Field::edRelevanzAnzahlDiesesJahr, 500, 400, Optional, NoLineLimit, Unmarked,
                                BoxFlow{labelCaption(Label::lblRelevanzDiesesJahr)});
    s.font(8);
    s.caption(Label::lblRelevanzVorherigesJahr, 1015, context.CurY + 15);
    s.font(10);
    const int lastYear = s.edit(Field::edRelevanzAnzahlVorherigesJahr, 1300, 400, Optional, NoLineLimit, Unmarked,
                                BoxFlow{labelCaption(Label::lblRelevanzVorherigesJahr)});
    context.RowHeight = std::max(thisYear, lastYear);
    context.Advance(context.RowHeight, 40, 40);

    s.font(8);
    s.caption(Label::lblRelevanzAnzahlKliniken, 310, context.CurY + 15);
    s.font(10);
    context.RowHeight = s.edit(Field::edRelevanzAnzahlKliniken, 1300, 400, Optional, NoLineLimit, Unmarked,
                               BoxFlow{labelCaption(Label::lblRelevanzAnzahlKliniken)});
    context.Advance(context.RowHeight, 80, 40);

    const BoxFlow pexalFlow{labelCaption(Label::lblRelevanzPexalSystem)};
    s.keepWithBox(50, s.text(Field::memRelevanzPexalSystem), 1570, pexalFlow);
    s.font(8);
    s.caption(Label::lblRelevanzPexalSystem, 310, context.CurY);
    s.font(10);
    context.Advance(0, 50, 0);
    context.RowHeight = s.box(Field::memRelevanzPexalSystem, 300, 1570, pexalFlow);
    context.CurY += context.RowHeight;

    const QString input = s.text(Field::edRelevanzAnzahlDiesesJahr) + s.text(Field::edRelevanzAnzahlVorherigesJahr) +
                          s.text(Field::edRelevanzAnzahlKliniken) + trimBlanks(s.text(Field::memRelevanzPexalSystem));
    return !input.isEmpty();
}

bool PrintDokumente(TPrintContext& context)
{
    SheetLayout s(context, "7. Dokumente");
    s.font(8);
    s.caption(Label::lblDokumenteRelevant, 310, 410);
    context.CurY = 410;
    context.Advance(0, 80, 0);
    s.caption(Label::lblDokumente, 310, context.CurY);
    context.Advance(0, 40, 0);
    s.font(10);
    context.CurY += s.box(Field::memDokumente, 300, 1570, BoxFlow{labelCaption(Label::lblDokumente)});
    context.Advance(0, 90, 0);

    // The check box below the second box stays with that box's last lines: 45 down to it, 45 for its row.
    const BoxFlow perPostFlow{labelCaption(Label::lblDokumentePerPost), 45 + 45};
    s.keepWithBox(80 + 40, s.text(Field::memDokumentePerPost), 1570, perPostFlow);
    s.font(8);
    s.caption(Label::lblDokumenteRelevantPerPost, 310, context.CurY);
    context.Advance(0, 80, 0);
    s.caption(Label::lblDokumentePerPost, 310, context.CurY);
    context.Advance(0, 40, 0);
    s.font(10);
    context.CurY += s.box(Field::memDokumentePerPost, 300, 1570, perPostFlow);

    s.font(8);
    context.Advance(0, 45, 0);
    DrawCheckBox(context, 310, context.CurY + 5, 25, s.checked(Field::cbDokumenteAnonymisiert));
    s.caption(Field::cbDokumenteAnonymisiert, 345, context.CurY);

    const QString texts = trimBlanks(s.text(Field::memDokumente)) + trimBlanks(s.text(Field::memDokumentePerPost));
    return !texts.isEmpty() || s.checked(Field::cbDokumenteAnonymisiert);
}

SheetPrinter sheetPrinter(int sheet)
{
    static constexpr SheetPrinter printers[] = {nullptr,       PrintStamm,      PrintProblembeschreibung,
                                                PrintLoesung,  PrintAltLoesung, PrintHintergrund,
                                                PrintRelevanz, PrintDokumente};
    return sheet >= 1 && sheet <= 7 ? printers[sheet] : nullptr;
}
