#pragma once

#include <QtGlobal>

struct RtfParagraph;

// Keeps the document that the RTF reader builds short enough for Qt's document layout, which holds positions in
// 26.6 fixed point and never finishes a line that would end below 8,388,607 pixels: it loops on, looking for a
// page below it. The height a paragraph may take is counted as if every character stood on a line of its own, as
// it does in a view narrower than any glyph, so the limit holds at every width the view may be given.
//
// Measures fonts, and so needs a QGuiApplication.
class RtfHeightBudget
{
public:
    // Half of what the layout can hold, as glyphs that a font takes from another, taller font may make a line up to
    // twice as tall as its own font says. Room for some 200,000 characters of 12 point text, even at a line each.
    static constexpr qreal MaxHeight = 4'000'000;

    // Takes the most that paragraph can add to the document's height, with the frame of its box when it opens one.
    // False, taking nothing, when that would go past MaxHeight.
    bool take(const RtfParagraph& paragraph, bool opensFrame);

private:
    qreal m_used = 0;
    qreal m_tallestLine = 0; // of all paragraphs so far: the empty paragraphs around a frame take their format
};
