#pragma once

#include "help/RtfControlWords.h"
#include "help/RtfDocumentBuilder.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QTextFormat>

#include <array>

// 22 inches, the widest page word processors allow; larger distances are clamped to it.
inline constexpr int RtfMaxTwips = 31680;

inline int rtfClampTwips(int value)
{
    return value < -RtfMaxTwips ? -RtfMaxTwips : value > RtfMaxTwips ? RtfMaxTwips : value;
}

// Twips (1440 to the inch) in the document's pixels (96 to the inch).
inline qreal rtfPixels(int twips)
{
    return twips / 15.0;
}

// The character and paragraph formats of an RTF group as the document states them: twips, half points and
// indexes into the font and colour tables.
struct RtfCharState
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool hidden = false;
    int halfPoints = 24;
    int font = -1; // -1: the document's default font
    int color = 0;

    // Applies a character formatting word; false when word is none.
    bool apply(RtfWord word, int value, bool hasValue);

    bool operator==(const RtfCharState&) const = default;
};

struct RtfBorder
{
    QTextFrameFormat::BorderStyle style = QTextFrameFormat::BorderStyle_None;
    int width = 0;
    int color = 0;
    int space = 0;
};

struct RtfParaState
{
    Qt::Alignment alignment = Qt::AlignLeft;
    int left = 0;
    int right = 0;
    int first = 0;
    int before = 0;
    int after = 0;
    int lineSpacing = 0;
    bool lineMultiple = false;
    std::array<RtfBorder, 4> borders; // top, left, bottom, right, as RtfBox::Side
    int shading = 0;                  // hundredths of a percent of the pattern colour over the background
    int patternColor = -1;
    int patternBackground = -1;
    int borderSide = -1; // the border that style words apply to: a side's index, 4 for all four, -1 for none

    // Applies a paragraph formatting word; false when word is none.
    bool apply(RtfWord word, int value);

private:
    void applyBorder(RtfWord word, int value);
};

// The document's font and colour tables, and the conversion of the group formats into Qt's, which needs them.
struct RtfTables
{
    QList<QColor> colors; // invalid where the table says "auto"
    QHash<int, QString> fonts;
    int defaultFont = 0;

    // The colour of that index; invalid for "auto" and for an index the table does not have.
    QColor color(int index) const;
    QTextCharFormat charFormat(const RtfCharState& chars) const;
    QTextBlockFormat blockFormat(const RtfParaState& para) const;
    RtfBox box(const RtfParaState& para) const;

private:
    QColor shading(const RtfParaState& para) const;
};
