// Form vocabulary: PrintFieldBox, PrintMemoField, PrintEditField, DrawFieldFrame, DrawCheckBox, DrawRadioButton,
// MaxLines, Mandatory, Marked.
#pragma once

#include <QString>

class TPrintContext;

// Framed boxes of field texts with their top at the cursor, and check boxes and radio buttons, in tenths of a
// millimetre. A box that does not fit on the rest of the page is printed line by line over as many pages as it
// needs, with a frame part on each; Marked puts the mandatory mark "*" left of the box.

// The text is a memo's whole text, or lines each ended by CR LF. Returns the box height for the caller to add to
// the cursor, or 0 when the box was continued line by line and the cursor has moved already. A box that fits is at
// least MinHeight tall, so that the boxes of a row can share one height.
int PrintFieldBox(TPrintContext& context, const QString& text, int x, int width, int MaxLines, bool Marked,
                  int MinHeight = 0);

// As PrintFieldBox, with a placeholder in place of a text that is empty but for blanks and line breaks.
int PrintMemoField(TPrintContext& context, const QString& text, int x, int width, bool Mandatory, int MaxLines,
                   bool Marked, int MinHeight = 0);
// As PrintMemoField, for the one-line text of an edit or combo box.
int PrintEditField(TPrintContext& context, const QString& text, int x, int width, bool Mandatory, int MaxLines,
                   bool Marked, int MinHeight = 0);

// The height the box of PrintEditField takes when it fits on the page, wherever it stands.
int measureEditField(TPrintContext& context, const QString& text, int width, bool Mandatory);

// These draw in the printing pass only.
void DrawFieldFrame(TPrintContext& context, int top, int left, int width, int height, bool Marked);
void DrawCheckBox(TPrintContext& context, int x, int y, int size, bool checked);
void DrawRadioButton(TPrintContext& context, int x, int y, int size, bool checked);
