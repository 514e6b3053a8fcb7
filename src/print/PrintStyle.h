// Form vocabulary: LineGap.
#pragma once

#include <QString>

// The whole printout is set in Arial, the font that comes with every Windows PC the layout was made on; where it is
// missing, Liberation Sans stands in for it, since its letters have exactly Arial's widths and the boxes then wrap
// where they would in Arial.
inline const QString PrintFontName = QStringLiteral("Arial");
inline const QString PrintFontStandIn = QStringLiteral("Liberation Sans");
// The font the canvas starts in and that field texts are printed in: Arial, 10 point, not bold.
constexpr int FieldFontSize = 10;

// Line widths in points. A frame must survive a fax and a copier, which lose the hairlines of a 600 dpi printer, and
// read firm on a screen of 100 dpi, where a viewer that smooths its edges shows a thinner line in grey; a cross
// carries the user's choice and must read black in every viewer.
constexpr qreal FrameLineWidth = 0.5;
constexpr qreal MarkLineWidth = 0.6;

// Room between two lines of a box, in tenths of a millimetre.
constexpr int LineGap = 5;
// An empty line has no height of its own (the canvas measures an empty text 0 high): it is as high as a line that
// holds this text.
inline const QString LineHeightReference = QStringLiteral("(");

// The resolution every printout is laid out at, in pixels per inch, whatever the device: texts are measured and
// positions rounded at this one resolution and only then scaled to the device's, so that a printer, the preview and a
// PDF file break the same lines and pages. It is that of the PDF files the program writes.
constexpr int LayoutResolution = 600;
