#pragma once

// Form vocabulary: FillAusfuellHinweis, AddAusfuellHinweisLines.

#include <QStringList>

class QTextEdit;

// The fill-in instructions of sheet 0: a fixed RTF document that is part of the program (a resource), ASCII
// with RTF escapes, one list entry per line without its CR LF.

// Appends the document's lines to lines, in order. Throws LumoraError when the resource is missing, which only
// a broken build can cause.
void AddAusfuellHinweisLines(QStringList& lines);

// Loads the document into view, formatted, replacing what the view held. The view's undo history stays empty;
// the view is no part of the inquiry, so nothing here touches the modified state. Throws LumoraError when the
// document cannot be read.
void FillAusfuellHinweis(QTextEdit* view);
