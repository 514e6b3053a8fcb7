// Form vocabulary: PrintFieldBox, PrintMemoField, PrintEditField, DrawFieldFrame, DrawCheckBox, DrawRadioButton,
// MaxLines, Mandatory, Marked.
#pragma once

#include <QString>

class TPrintContext;

// Framed boxes of field texts with their top at the cursor, and check boxes and radio buttons, in tenths of a
// millimetre. A box that does not fit on the rest of the page is printed line by line over as many pages as it
// needs, with a frame part on each; Marked puts the mandatory mark "*" left of the box.

// How a box keeps together with what surrounds it. A box of up to KeepWholeLines lines is never split: it goes to
// the next page whole. A longer box that is split shows at least two lines on each page it spans, and its last two
// lines stand on one page with the next element, which needs keepWithNext below them. On every page it continues
// to, the caption heads the box, followed by "(Fortsetzung)".
struct BoxFlow
{
    QString caption;
    int keepWithNext = 0;
};
constexpr int KeepWholeLines = 4;

// The text is a memo's whole text, or lines each ended by CR LF. Returns the box height for the caller to add to
// the cursor, or 0 when the box was continued line by line and the cursor has moved already. A box that fits is at
// least MinHeight tall, so that the boxes of a row can share one height.
int PrintFieldBox(TPrintContext& context, const QString& text, int x, int width, int MaxLines, bool Marked,
                  int MinHeight = 0, const BoxFlow& flow = {});

// As PrintFieldBox, with a placeholder in place of a text that is empty but for blanks and line breaks.
int PrintMemoField(TPrintContext& context, const QString& text, int x, int width, bool Mandatory, int MaxLines,
                   bool Marked, int MinHeight = 0, const BoxFlow& flow = {});
// As PrintMemoField, for the one-line text of an edit or combo box.
int PrintEditField(TPrintContext& context, const QString& text, int x, int width, bool Mandatory, int MaxLines,
                   bool Marked, int MinHeight = 0, const BoxFlow& flow = {});

// The height the box of PrintEditField takes when it fits on the page, wherever it stands.
int measureEditField(TPrintContext& context, const QString& text, int width, bool Mandatory);

// The room below the cursor a box needs to begin where the cursor stands, what follows it included: all of it for
// a box that is kept whole, else its first two lines. The text as PrintFieldBox takes it; the placeholder rule is
// the caller's. A caption that must not end a page without its box keeps this much room below itself.
int boxStartHeight(TPrintContext& context, const QString& text, int width, const BoxFlow& flow = {});

// The text a memo box shows: its own, or the placeholder when it is empty but for blanks and line breaks.
QString shownMemoText(const QString& text, bool Mandatory);

// These draw in the printing pass only.
void DrawFieldFrame(TPrintContext& context, int top, int left, int width, int height, bool Marked);
void DrawCheckBox(TPrintContext& context, int x, int y, int size, bool checked);
void DrawRadioButton(TPrintContext& context, int x, int y, int size, bool checked);
