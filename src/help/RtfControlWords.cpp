#include "help/RtfControlWords.h"

#include <QHash>

#include <initializer_list>
#include <utility>

namespace {

const QHash<QByteArray, RtfWordInfo>& words()
{
    static const QHash<QByteArray, RtfWordInfo> table = [] {
        QHash<QByteArray, RtfWordInfo> t;
        const auto add = [&t](std::initializer_list<const char*> names, RtfWord word) {
            for (const char* name : names) {
                t.insert(name, {word});
            }
        };
        // The words the instructions document uses, and those its fuzz corpus adds; every other word is passed over.
        add({"stylesheet", "info", "header", "footer", "pict", "xe", "tc", "shprslt", "fldinst"},
            RtfWord::SkipDestination);
        add({"fonttbl"}, RtfWord::FontTable);
        add({"colortbl"}, RtfWord::ColorTable);
        add({"shp"}, RtfWord::Shape);
        add({"shpinst"}, RtfWord::ShapeInstructions);
        add({"sp"}, RtfWord::ShapeProperty);
        add({"sn"}, RtfWord::ShapePropertyName);
        add({"sv"}, RtfWord::ShapePropertyValue);
        add({"shpleft"}, RtfWord::ShapeLeft);
        add({"shpright"}, RtfWord::ShapeRight);
        add({"shptop"}, RtfWord::ShapeTop);
        add({"shpbottom"}, RtfWord::ShapeBottom);
        add({"deff"}, RtfWord::DefaultFont);
        add({"paperw"}, RtfWord::PaperWidth);
        add({"margl"}, RtfWord::MarginLeft);
        add({"margr"}, RtfWord::MarginRight);
        add({"red"}, RtfWord::Red);
        add({"green"}, RtfWord::Green);
        add({"blue"}, RtfWord::Blue);
        add({"u"}, RtfWord::Unicode);
        add({"uc"}, RtfWord::UnicodeSkip);
        add({"plain"}, RtfWord::Plain);
        add({"b"}, RtfWord::Bold);
        add({"i"}, RtfWord::Italic);
        add({"ul"}, RtfWord::Underline);
        add({"ulnone"}, RtfWord::UnderlineNone);
        add({"v"}, RtfWord::Hidden);
        add({"f"}, RtfWord::Font);
        add({"fs"}, RtfWord::FontSize);
        add({"cf"}, RtfWord::Color);
        add({"pard"}, RtfWord::ParagraphDefaults);
        add({"ql"}, RtfWord::AlignLeft);
        add({"qc"}, RtfWord::AlignCenter);
        add({"qr"}, RtfWord::AlignRight);
        add({"qj"}, RtfWord::AlignJustify);
        add({"li"}, RtfWord::LeftIndent);
        add({"ri"}, RtfWord::RightIndent);
        add({"fi"}, RtfWord::FirstIndent);
        add({"sb"}, RtfWord::SpaceBefore);
        add({"sa"}, RtfWord::SpaceAfter);
        add({"sl"}, RtfWord::LineSpacing);
        add({"slmult"}, RtfWord::LineMultiple);
        add({"brdrt"}, RtfWord::BorderTop);
        add({"brdrl"}, RtfWord::BorderLeft);
        add({"brdrb"}, RtfWord::BorderBottom);
        add({"brdrr"}, RtfWord::BorderRight);
        add({"box"}, RtfWord::BorderBox);
        // Table borders use the same style words as a paragraph's; they must not reach the paragraph.
        add({"clbrdrt"}, RtfWord::BorderElsewhere);
        add({"brdrs"}, RtfWord::BorderSolid);
        add({"brdrdb"}, RtfWord::BorderDouble);
        add({"brdrw"}, RtfWord::BorderWidth);
        add({"brdrcf"}, RtfWord::BorderColor);
        add({"brsp"}, RtfWord::BorderSpace);
        add({"shading"}, RtfWord::Shading);
        add({"cfpat"}, RtfWord::PatternColor);
        add({"cbpat"}, RtfWord::PatternBackground);
        add({"par", "row"}, RtfWord::ParagraphEnd);
        add({"line"}, RtfWord::LineBreak);
        add({"tab", "cell"}, RtfWord::Tab);
        const std::pair<const char*, char16_t> characters[] = {
            {"emdash", 0x2014}, {"endash", 0x2013},    {"bullet", 0x2022},   {"lquote", 0x2018},
            {"rquote", 0x2019}, {"ldblquote", 0x201C}, {"rdblquote", 0x201D}};
        for (const auto& [name, character] : characters) {
            t.insert(name, {RtfWord::Character, character});
        }
        return t;
    }();
    return table;
}

} // namespace

const RtfWordInfo* rtfControlWord(const QByteArray& name)
{
    const auto it = words().constFind(name);
    return it == words().constEnd() ? nullptr : &*it;
}
