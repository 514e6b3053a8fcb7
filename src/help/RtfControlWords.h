#pragma once

#include <QByteArray>

// What a control word means to the reader. Words of one meaning share one value (every destination passed over is
// SkipDestination); words that are not listed are passed over. The reader knows the words the instructions document
// uses, and those its fuzz corpus adds.
enum class RtfWord {
    SkipDestination,
    FontTable,
    ColorTable,
    Shape,
    ShapeInstructions,
    ShapeProperty,
    ShapePropertyName,
    ShapePropertyValue,
    ShapeLeft, // the shape's bounds in the order left, top, right, bottom
    ShapeTop,
    ShapeRight,
    ShapeBottom,
    DefaultFont,
    PaperWidth,
    MarginLeft,
    MarginRight,
    Red, // red, green, blue in this order
    Green,
    Blue,
    Unicode,
    UnicodeSkip,
    Plain,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Hidden,
    Font,
    FontSize,
    Color,
    ParagraphDefaults,
    AlignLeft,
    AlignCenter,
    AlignRight,
    AlignJustify,
    LeftIndent,
    RightIndent,
    FirstIndent,
    SpaceBefore,
    SpaceAfter,
    LineSpacing,
    LineMultiple,
    BorderTop, // the paragraph's border words, from here to BorderSpace; the sides in the order of RtfBox::Side
    BorderLeft,
    BorderBottom,
    BorderRight,
    BorderBox,
    BorderElsewhere,
    BorderSolid,
    BorderDouble,
    BorderWidth,
    BorderColor,
    BorderSpace,
    Shading,
    PatternColor,
    PatternBackground,
    ParagraphEnd,
    LineBreak,
    Tab,
    Character,
};

struct RtfWordInfo
{
    RtfWord word;
    char16_t character = 0; // for RtfWord::Character
};

// The meaning of the control word name, or nullptr for a word the reader passes over.
const RtfWordInfo* rtfControlWord(const QByteArray& name);
