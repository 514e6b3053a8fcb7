// Form vocabulary: TPrintContext, the printers PrintStamm to PrintDokumente.
#pragma once

class TPrintContext;

// One printer per sheet of the inquiry: title, label captions, field boxes, check boxes and radio buttons, laid out
// from the cursor down and continued over page breaks. Each returns whether its sheet holds any input; sheets
// without input are not printed.
bool PrintStamm(TPrintContext& context);
bool PrintProblembeschreibung(TPrintContext& context);
bool PrintLoesung(TPrintContext& context);
bool PrintAltLoesung(TPrintContext& context);
bool PrintHintergrund(TPrintContext& context);
bool PrintRelevanz(TPrintContext& context);
bool PrintDokumente(TPrintContext& context);

using SheetPrinter = bool (*)(TPrintContext&);
// The printer of sheet 1 to 7; nullptr for any other number (the instructions sheet prints nothing).
SheetPrinter sheetPrinter(int sheet);
