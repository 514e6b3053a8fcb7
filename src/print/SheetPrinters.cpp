#include "print/SheetPrinters.h"

#include "form/AnfrageNotebook.h"
#include "form/FieldAccess.h"
#include "print/FieldBoxes.h"
#include "print/PrintContext.h"

#include <algorithm>
#include <initializer_list>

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
        c.SetPrintFont(lumora::PrintFontName, 12, true);
        c.PrintText(300, 230, QString::fromUtf8(title));
    }

    void font(int size) { c.SetPrintFont(lumora::PrintFontName, size, false); }
    void caption(const char* control, int x, int y) { c.PrintText(x, y, c.form.caption(QString::fromLatin1(control))); }

    QString text(const char* field) const { return fieldText(widget(field)); }
    bool checked(const char* field) const { return fieldChecked(widget(field)); }

    int edit(const char* field, int x, int width, bool mandatory, int maxLines, bool marked)
    {
        return PrintEditField(c, text(field), x, width, mandatory, maxLines, marked);
    }
    int memo(const char* field, int x, int width, bool mandatory, int maxLines, bool marked)
    {
        return PrintMemoField(c, text(field), x, width, mandatory, maxLines, marked);
    }
    int editHeight(const char* field, int width, bool mandatory)
    {
        return MeasureEditField(c, text(field), width, mandatory);
    }
    int box(const char* field, int x, int width)
    {
        return PrintFieldBox(c, text(field), x, width, NoLineLimit, Unmarked);
    }

    void endRow(int height)
    {
        c.RowHeight = height;
        c.Advance(c.RowHeight, 90, 80);
    }

    TPrintContext& c;

private:
    QWidget* widget(const char* field) const
    {
        QWidget* w = c.form.field(QString::fromLatin1(field));
        Q_ASSERT_X(w, "SheetLayout", field);
        return w;
    }
};

bool printFreeText(TPrintContext& context, const char* title, const char* label, const char* fillInLabel,
                   const char* memo)
{
    SheetLayout s(context, title);
    s.font(8);
    s.caption(label, 310, 410);
    s.font(8);
    s.caption(fillInLabel, 1620, 410);
    context.CurY = 450;
    s.font(10);
    const QString text = s.text(memo);
    context.CurY += PrintMemoField(context, text, 300, 1570, Mandatory, NoLineLimit, Unmarked);
    return !text.isEmpty();
}

} // namespace

bool PrintStamm(TPrintContext& context)
{
    SheetLayout s(context, "1. Stammformblatt");
    s.font(12);
    s.caption("lblStammPflichtfelder", 300, 280);
    s.font(8);
    s.caption("lblStammInstitution", 300, 370);
    context.CurY = 410;
    s.font(10);
    s.endRow(s.edit("edStammInstitution", 330, 1570, Mandatory, NoLineLimit, Marked));

    s.font(8);
    s.caption("lblStammAnsprechpartner", 300, context.CurY);
    context.Advance(0, 40, 0);

    // The name row: four boxes side by side that wrap like every box of this sheet, the row as tall as its
    // tallest box. A row that no longer fits below its captions goes to the next page with them, so that its
    // boxes stand side by side.
    struct NameBox
    {
        const char* field;
        int x;
        int width;
        bool mandatory;
        bool marked;
    };
    const NameBox nameRow[] = {{"cmbStammAnrede", 330, 110, Optional, Marked},
                               {"edStammTitel", 450, 130, Optional, Unmarked},
                               {"edStammVorname", 590, 650, Mandatory, Unmarked},
                               {"edStammNachname", 1250, 650, Mandatory, Unmarked}};
    s.font(10);
    int nameRowHeight = 0;
    for (const NameBox& box : nameRow)
        nameRowHeight = std::max(nameRowHeight, s.editHeight(box.field, box.width, box.mandatory));
    const int pageRoom = context.BottomLimit - 300;
    if (!context.Fits(40 + nameRowHeight) && 40 + nameRowHeight <= pageRoom)
        context.BreakPage();
    s.font(8);
    s.caption("lblStammAnrede", 330, context.CurY);
    s.caption("lblStammTitel", 450, context.CurY);
    s.caption("lblStammVorname", 590, context.CurY);
    s.caption("lblStammNachname", 1250, context.CurY);
    context.Advance(0, 40, 0);

    s.font(10);
    context.RowHeight = 0;
    for (const NameBox& box : nameRow) {
        context.RowHeight =
            std::max(context.RowHeight, s.edit(box.field, box.x, box.width, box.mandatory, NoLineLimit, box.marked));
    }
    context.Advance(context.RowHeight, 90, 80);

    struct Row
    {
        const char* label;
        const char* field;
        int width;
        bool mandatory;
    };
    for (const Row& row : std::initializer_list<Row>{
             {"lblStammAbteilungBereich", "edStammAbteilungBereich", 1570, false},
             {"lblStammStrasse", "edStammStrasse", 1570, true},
             {"lblStammPLZ", "edStammPLZ", 570, true},
             {"lblStammOrt", "edStammOrt", 1570, true},
             {"lblStammTelefon", "edStammTelefon", 570, true},
             {"lblStammFax", "edStammFax", 570, false},
             {"lblStammEMail", "edStammEMail", 1570, true},
         }) {
        s.font(8);
        s.caption(row.label, 300, context.CurY);
        context.Advance(0, 40, 0);
        s.font(10);
        s.endRow(s.edit(row.field, 330, row.width, row.mandatory, NoLineLimit, row.mandatory));
    }
    context.Advance(context.RowHeight, 90, 80);
    context.Advance(-40, -40, 80);
    s.font(8);

    // Salutation and title alone are no input.
    QString input;
    for (const char* field :
         {"edStammInstitution", "edStammVorname", "edStammNachname", "edStammAbteilungBereich", "edStammStrasse",
          "edStammPLZ", "edStammOrt", "edStammTelefon", "edStammFax", "edStammEMail"})
        input += s.text(field);
    return !input.isEmpty();
}

bool PrintProblembeschreibung(TPrintContext& context)
{
    return printFreeText(context, "2. Problembeschreibung", "lblProblembeschreibung",
                         "lblProblembeschreibungImmerAusfuellen", "memProblembeschreibung");
}

bool PrintLoesung(TPrintContext& context)
{
    return printFreeText(context, "3. Lösungsansatz", "lblLoesungsansatz", "lblLoesungsansatzImmerAusfuellen",
                         "memLoesungsansatz");
}

bool PrintAltLoesung(TPrintContext& context)
{
    return printFreeText(context, "4. Alternative Lösung", "lblAltLoesungsansatz",
                         "lblAltLoesungsansatzImmerAusfuellen", "memAltLoesungsansatz");
}

bool PrintHintergrund(TPrintContext& context)
{
    SheetLayout s(context, "5. Hintergrund");
    s.font(10);
    s.caption("lblHintergrundAnfrageAuswahl", 300, 410);
    context.CurY = 410;
    context.Advance(0, 90, 0);
    s.font(8);
    s.caption("lblHintergrundKatAnfrage", 300, context.CurY);
    context.Advance(0, 45, 0);

    const char* const categories[] = {"rbHintergrundKodierung", "rbHintergrundZusatzentgelt", "rbHintergrundAbrechnung",
                                      "rbHintergrundGruppierung"};
    for (const char* radio : categories) {
        DrawRadioButton(context, 310, context.CurY + 5, 25, s.checked(radio));
        s.caption(radio, 345, context.CurY);
        context.Advance(0, radio == categories[3] ? 65 : 45, 0);
    }
    DrawRadioButton(context, 310, context.CurY + 15, 25, s.checked("rbHintergrundKategorieSonstiges"));
    s.caption("rbHintergrundKategorieSonstiges", 345, context.CurY + 10);
    // The box stands right of the radio button, in the same row.
    s.font(10);
    const int categoryHeight = s.memo("memHintergrundSonstigesKategorie", 580, 1200,
                                      s.checked("rbHintergrundKategorieSonstiges"), NoLineLimit, Unmarked);
    context.Advance(categoryHeight, 90, 80);
    context.Advance(0, 45, 0);

    s.font(10);
    s.caption("lblHintergrundSachverhaltAuswahl", 300, context.CurY);
    context.Advance(0, 90, 0);
    s.font(8);
    s.caption("lblHintergrundKatSachverhalt", 300, context.CurY);
    context.Advance(0, 45, 0);

    const char* const reasons[] = {"cbHintergrundStrittigerSachverhalt", "cbHintergrundAktuellerRechtsstreit",
                                   "cbHintergrundEinzelfall", "cbHintergrundHaeufigerSachverhalt"};
    for (const char* check : reasons) {
        DrawCheckBox(context, 310, context.CurY + 5, 25, s.checked(check));
        s.caption(check, 345, context.CurY);
        context.Advance(0, check == reasons[3] ? 65 : 45, 0);
    }
    DrawCheckBox(context, 310, context.CurY + 15, 25, s.checked("cbHintergrundSonstigesSachverhalt"));
    s.caption("cbHintergrundSonstigesSachverhalt", 345, context.CurY + 10);
    s.font(10);
    const int reasonHeight = s.memo("memHintergrundSonstigesSachverhalt", 580, 1200,
                                    s.checked("cbHintergrundSonstigesSachverhalt"), NoLineLimit, Unmarked);
    context.Advance(reasonHeight, 90, 80);

    s.font(8);
    DrawCheckBox(context, 310, context.CurY + 5, 25, s.checked("cbHintergrundKeinStreitfall"));
    s.caption("cbHintergrundKeinStreitfall", 345, context.CurY);

    const QString texts = trimBlanks(s.text("memHintergrundSonstigesKategorie")) +
                          trimBlanks(s.text("memHintergrundSonstigesSachverhalt"));
    bool anyChecked = false;
    for (const char* button :
         {"rbHintergrundKodierung", "rbHintergrundZusatzentgelt", "rbHintergrundAbrechnung", "rbHintergrundGruppierung",
          "rbHintergrundKategorieSonstiges", "cbHintergrundStrittigerSachverhalt", "cbHintergrundAktuellerRechtsstreit",
          "cbHintergrundEinzelfall", "cbHintergrundHaeufigerSachverhalt", "cbHintergrundSonstigesSachverhalt",
          "cbHintergrundKeinStreitfall"})
        anyChecked = anyChecked || s.checked(button);
    return !texts.isEmpty() || anyChecked;
}

bool PrintRelevanz(TPrintContext& context)
{
    SheetLayout s(context, "6. Relevanz");
    s.font(12);
    s.caption("lblRelevanzImmerAusfuellen", 300, 280);
    s.font(8);
    s.caption("lblRelevanzAnzahlFaelle", 310, 410);
    s.font(8);
    context.CurY = 490;
    s.caption("lblRelevanzDiesesJahr", 310, context.CurY + 15);
    s.font(10);
    const int thisYear = s.edit("edRelevanzAnzahlDiesesJahr", 500, 400, Optional, NoLineLimit, Unmarked);
    s.font(8);
    s.caption("lblRelevanzVorherigesJahr", 1015, context.CurY + 15);
    s.font(10);
    const int lastYear = s.edit("edRelevanzAnzahlVorherigesJahr", 1300, 400, Optional, NoLineLimit, Unmarked);
    context.RowHeight = std::max(thisYear, lastYear);
    context.Advance(context.RowHeight, 40, 40);

    s.font(8);
    s.caption("lblRelevanzAnzahlKliniken", 310, context.CurY + 15);
    s.font(10);
    context.RowHeight = s.edit("edRelevanzAnzahlKliniken", 1300, 400, Optional, NoLineLimit, Unmarked);
    context.Advance(context.RowHeight, 80, 40);

    s.font(8);
    s.caption("lblRelevanzPexalSystem", 310, context.CurY);
    s.font(10);
    context.Advance(0, 50, 0);
    context.RowHeight = s.box("memRelevanzPexalSystem", 300, 1570);
    context.CurY += context.RowHeight;

    const QString input = s.text("edRelevanzAnzahlDiesesJahr") + s.text("edRelevanzAnzahlVorherigesJahr") +
                          s.text("edRelevanzAnzahlKliniken") + trimBlanks(s.text("memRelevanzPexalSystem"));
    return !input.isEmpty();
}

bool PrintDokumente(TPrintContext& context)
{
    SheetLayout s(context, "7. Dokumente");
    s.font(8);
    s.caption("lblDokumenteRelevant", 310, 410);
    context.CurY = 410;
    context.Advance(0, 80, 0);
    s.caption("lblDokumente", 310, context.CurY);
    context.Advance(0, 40, 0);
    s.font(10);
    context.CurY += s.box("memDokumente", 300, 1570);
    context.Advance(0, 90, 0);

    s.font(8);
    s.caption("lblDokumenteRelevantPerPost", 310, context.CurY);
    context.Advance(0, 80, 0);
    s.caption("lblDokumentePerPost", 310, context.CurY);
    context.Advance(0, 40, 0);
    s.font(10);
    context.CurY += s.box("memDokumentePerPost", 300, 1570);

    s.font(8);
    context.Advance(0, 45, 0);
    DrawCheckBox(context, 310, context.CurY + 5, 25, s.checked("cbDokumenteAnonymisiert"));
    s.caption("cbDokumenteAnonymisiert", 345, context.CurY);

    const QString texts = trimBlanks(s.text("memDokumente")) + trimBlanks(s.text("memDokumentePerPost"));
    return !texts.isEmpty() || s.checked("cbDokumenteAnonymisiert");
}

SheetPrinter sheetPrinter(int sheet)
{
    static constexpr SheetPrinter printers[] = {nullptr,       PrintStamm,      PrintProblembeschreibung,
                                                PrintLoesung,  PrintAltLoesung, PrintHintergrund,
                                                PrintRelevanz, PrintDokumente};
    return sheet >= 1 && sheet <= 7 ? printers[sheet] : nullptr;
}
