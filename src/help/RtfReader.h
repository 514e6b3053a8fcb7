#pragma once

#include <QByteArrayView>

class QTextDocument;

// Replaces the content of document with the RTF document in rtf, formatted: paragraphs with their alignment,
// indents, spacing and line spacing; bold, italic, underline, font, size and colour of the text;
// bordered or shaded paragraphs as framed boxes; drawn horizontal lines and lone bottom borders as rules.
// Text is read as Windows-1252 (\'hh) and Unicode (\uN). Font, colour and style tables, document info, headers,
// footers, pictures, field instructions and unknown \* destinations are passed over, and so are unknown control
// words: the reader knows the words of the instructions document, not all of RTF.
//
// Returns false, leaving the document empty, when rtf does not begin with "{\rtf". Anything after that is read
// as far as it makes sense; malformed input (unbalanced braces, truncated escapes, huge numbers) never fails. A
// document taller than Qt's layout can take, even in a view one pixel wide, ends with the last paragraph that fits
// (see RtfHeightBudget). Needs a QGuiApplication, for the fonts' heights.
// The document's undo history stays empty and its modified flag clear.
bool readRtf(QByteArrayView rtf, QTextDocument* document);
