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
            for (const char* name : names)
                t.insert(name, {word});
        };
        add({"stylesheet",
             "info",
             "header",
             "headerl",
             "headerr",
             "headerf",
             "footer",
             "footerl",
             "footerr",
             "footerf",
             "footnote",
             "pict",
             "object",
             "xe",
             "tc",
             "txe",
             "rxe",
             "pn",
             "nonshppict",
             "shpgrp",
             "shprslt",
             "shptxt",
             "fldinst",
             "datafield",
             "template",
             "revtbl",
             "filetbl",
             "listtable",
             "listoverridetable",
             "pgdsctbl",
             "annotation",
             "atnid",
             "atnauthor"},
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
        add({"paperw", "pgwsxn"}, RtfWord::PaperWidth);
        add({"margl", "marglsxn"}, RtfWord::MarginLeft);
        add({"margr", "margrsxn"}, RtfWord::MarginRight);
        add({"red"}, RtfWord::Red);
        add({"green"}, RtfWord::Green);
        add({"blue"}, RtfWord::Blue);
        add({"u"}, RtfWord::Unicode);
        add({"uc"}, RtfWord::UnicodeSkip);
        add({"plain"}, RtfWord::Plain);
        add({"b"}, RtfWord::Bold);
        add({"i"}, RtfWord::Italic);
        add({"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash", "ulth", "ulthd", "ulthdash",
             "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw", "ulwave"},
            RtfWord::Underline);
        add({"ulnone"}, RtfWord::UnderlineNone);
        add({"strike", "striked"}, RtfWord::Strike);
        add({"v"}, RtfWord::Hidden);
        add({"f"}, RtfWord::Font);
        add({"fs"}, RtfWord::FontSize);
        add({"cf"}, RtfWord::Color);
        add({"highlight", "cb"}, RtfWord::Highlight);
        add({"super"}, RtfWord::Superscript);
        add({"sub"}, RtfWord::Subscript);
        add({"nosupersub"}, RtfWord::NoSuperSub);
        add({"pard"}, RtfWord::ParagraphDefaults);
        add({"ql"}, RtfWord::AlignLeft);
        add({"qc"}, RtfWord::AlignCenter);
        add({"qr"}, RtfWord::AlignRight);
        add({"qj", "qd"}, RtfWord::AlignJustify);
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
        // Table, page and character borders use the same style words; they must not reach the paragraph.
        add({"clbrdrt", "clbrdrl", "clbrdrb", "clbrdrr", "trbrdrt", "trbrdrl", "trbrdrb", "trbrdrr", "trbrdrh",
             "trbrdrv", "pgbrdrt", "pgbrdrl", "pgbrdrb", "pgbrdrr", "chbrdr", "brdrbtw", "brdrbar"},
            RtfWord::BorderElsewhere);
        add({"brdrnone"}, RtfWord::BorderNone);
        add({"brdrs", "brdrth", "brdrsh", "brdrhair", "brdremboss", "brdrengrave", "brdrinset", "brdroutset",
             "brdrtriple", "brdrwavy"},
            RtfWord::BorderSolid);
        add({"brdrdb", "brdrwavydb"}, RtfWord::BorderDouble);
        add({"brdrdot"}, RtfWord::BorderDotted);
        add({"brdrdash", "brdrdashsm", "brdrdashd", "brdrdashdd", "brdrdashdotstr"}, RtfWord::BorderDashed);
        add({"brdrw"}, RtfWord::BorderWidth);
        add({"brdrcf"}, RtfWord::BorderColor);
        add({"brsp"}, RtfWord::BorderSpace);
        add({"shading"}, RtfWord::Shading);
        add({"cfpat"}, RtfWord::PatternColor);
        add({"cbpat"}, RtfWord::PatternBackground);
        add({"par", "sect", "row"}, RtfWord::ParagraphEnd);
        add({"line"}, RtfWord::LineBreak);
        add({"tab", "cell", "nestcell"}, RtfWord::Tab);
        const std::pair<const char*, char16_t> characters[] = {
            {"emdash", 0x2014},    {"endash", 0x2013},    {"bullet", 0x2022},  {"lquote", 0x2018},  {"rquote", 0x2019},
            {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"emspace", 0x2003}, {"enspace", 0x2002}, {"qmspace", 0x2005},
            {"zwj", 0x200D},       {"zwnj", 0x200C},      {"ltrmark", 0x200E}, {"rtlmark", 0x200F}};
        for (const auto& [name, character] : characters)
            t.insert(name, {RtfWord::Character, character});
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
