#include "help/RtfReader.h"

#include "help/RtfDocumentBuilder.h"
#include "help/RtfTokenizer.h"

#include <QHash>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace {

// 22 inches, the widest page word processors allow; larger distances are clamped to it.
constexpr int MaxTwips = 31680;
// Word processors nest a few dozen groups at most. Deeper groups share the state of the deepest kept one, so that
// memory stays bounded whatever the input.
constexpr std::size_t MaxDepth = 1000;

qreal pixels(int twips)
{
    return twips / 15.0; // 1440 twips and 96 pixels to the inch
}

int clampTwips(int value)
{
    return std::clamp(value, -MaxTwips, MaxTwips);
}

char16_t fromWindows1252(uchar byte)
{
    static constexpr std::array<char16_t, 32> high{0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                   0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    return byte >= 0x80 && byte < 0xA0 ? high[byte - 0x80] : byte;
}

QString withoutLoneSurrogates(QString text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

enum class Destination {
    Text,
    Skip,
    FontTable,
    ColorTable,
    Shape,
    ShapeInstructions,
    ShapeProperty,
    ShapePropertyName,
    ShapePropertyValue,
};

enum class Word {
    SkipDestination,
    FontTable,
    ColorTable,
    Shape,
    ShapeInstructions,
    ShapeProperty,
    ShapePropertyName,
    ShapePropertyValue,
    ShapeLeft,
    ShapeTop,
    ShapeRight,
    ShapeBottom, // in the order of m_shapeBounds
    DefaultFont,
    PaperWidth,
    MarginLeft,
    MarginRight,
    Red,
    Green,
    Blue,
    Unicode,
    UnicodeSkip,
    Plain,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Strike,
    Hidden,
    Font,
    FontSize,
    Color,
    Highlight,
    Superscript,
    Subscript,
    NoSuperSub,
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
    BorderTop,
    BorderLeft,
    BorderBottom,
    BorderRight,
    BorderBox,
    BorderElsewhere,
    BorderNone,
    BorderSolid,
    BorderDouble,
    BorderDotted,
    BorderDashed,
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

struct WordInfo
{
    Word word;
    char16_t character = 0; // for Word::Character
};

const QHash<QByteArray, WordInfo>& words()
{
    static const QHash<QByteArray, WordInfo> table = [] {
        QHash<QByteArray, WordInfo> t;
        const auto add = [&t](std::initializer_list<const char*> names, Word word) {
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
            Word::SkipDestination);
        add({"fonttbl"}, Word::FontTable);
        add({"colortbl"}, Word::ColorTable);
        add({"shp"}, Word::Shape);
        add({"shpinst"}, Word::ShapeInstructions);
        add({"sp"}, Word::ShapeProperty);
        add({"sn"}, Word::ShapePropertyName);
        add({"sv"}, Word::ShapePropertyValue);
        add({"shpleft"}, Word::ShapeLeft);
        add({"shpright"}, Word::ShapeRight);
        add({"shptop"}, Word::ShapeTop);
        add({"shpbottom"}, Word::ShapeBottom);
        add({"deff"}, Word::DefaultFont);
        add({"paperw", "pgwsxn"}, Word::PaperWidth);
        add({"margl", "marglsxn"}, Word::MarginLeft);
        add({"margr", "margrsxn"}, Word::MarginRight);
        add({"red"}, Word::Red);
        add({"green"}, Word::Green);
        add({"blue"}, Word::Blue);
        add({"u"}, Word::Unicode);
        add({"uc"}, Word::UnicodeSkip);
        add({"plain"}, Word::Plain);
        add({"b"}, Word::Bold);
        add({"i"}, Word::Italic);
        add({"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash", "ulth", "ulthd", "ulthdash",
             "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw", "ulwave"},
            Word::Underline);
        add({"ulnone"}, Word::UnderlineNone);
        add({"strike", "striked"}, Word::Strike);
        add({"v"}, Word::Hidden);
        add({"f"}, Word::Font);
        add({"fs"}, Word::FontSize);
        add({"cf"}, Word::Color);
        add({"highlight", "cb"}, Word::Highlight);
        add({"super"}, Word::Superscript);
        add({"sub"}, Word::Subscript);
        add({"nosupersub"}, Word::NoSuperSub);
        add({"pard"}, Word::ParagraphDefaults);
        add({"ql"}, Word::AlignLeft);
        add({"qc"}, Word::AlignCenter);
        add({"qr"}, Word::AlignRight);
        add({"qj", "qd"}, Word::AlignJustify);
        add({"li"}, Word::LeftIndent);
        add({"ri"}, Word::RightIndent);
        add({"fi"}, Word::FirstIndent);
        add({"sb"}, Word::SpaceBefore);
        add({"sa"}, Word::SpaceAfter);
        add({"sl"}, Word::LineSpacing);
        add({"slmult"}, Word::LineMultiple);
        add({"brdrt"}, Word::BorderTop);
        add({"brdrl"}, Word::BorderLeft);
        add({"brdrb"}, Word::BorderBottom);
        add({"brdrr"}, Word::BorderRight);
        add({"box"}, Word::BorderBox);
        // Table, page and character borders use the same style words; they must not reach the paragraph.
        add({"clbrdrt", "clbrdrl", "clbrdrb", "clbrdrr", "trbrdrt", "trbrdrl", "trbrdrb", "trbrdrr", "trbrdrh",
             "trbrdrv", "pgbrdrt", "pgbrdrl", "pgbrdrb", "pgbrdrr", "chbrdr", "brdrbtw", "brdrbar"},
            Word::BorderElsewhere);
        add({"brdrnone"}, Word::BorderNone);
        add({"brdrs", "brdrth", "brdrsh", "brdrhair", "brdremboss", "brdrengrave", "brdrinset", "brdroutset",
             "brdrtriple", "brdrwavy"},
            Word::BorderSolid);
        add({"brdrdb", "brdrwavydb"}, Word::BorderDouble);
        add({"brdrdot"}, Word::BorderDotted);
        add({"brdrdash", "brdrdashsm", "brdrdashd", "brdrdashdd", "brdrdashdotstr"}, Word::BorderDashed);
        add({"brdrw"}, Word::BorderWidth);
        add({"brdrcf"}, Word::BorderColor);
        add({"brsp"}, Word::BorderSpace);
        add({"shading"}, Word::Shading);
        add({"cfpat"}, Word::PatternColor);
        add({"cbpat"}, Word::PatternBackground);
        add({"par", "sect", "row"}, Word::ParagraphEnd);
        add({"line"}, Word::LineBreak);
        add({"tab", "cell", "nestcell"}, Word::Tab);
        const std::pair<const char*, char16_t> characters[] = {
            {"emdash", 0x2014},    {"endash", 0x2013},    {"bullet", 0x2022},  {"lquote", 0x2018},  {"rquote", 0x2019},
            {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"emspace", 0x2003}, {"enspace", 0x2002}, {"qmspace", 0x2005},
            {"zwj", 0x200D},       {"zwnj", 0x200C},      {"ltrmark", 0x200E}, {"rtlmark", 0x200F}};
        for (const auto& [name, character] : characters)
            t.insert(name, {Word::Character, character});
        return t;
    }();
    return table;
}

struct CharState
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;
    int halfPoints = 24;
    int font = -1; // -1: the document's default font
    int color = 0;
    int highlight = 0;
    QTextCharFormat::VerticalAlignment vertical = QTextCharFormat::AlignNormal;

    bool operator==(const CharState&) const = default;
};

struct Border
{
    QTextFrameFormat::BorderStyle style = QTextFrameFormat::BorderStyle_None;
    int width = 0;
    int color = 0;
    int space = 0;
};

struct ParaState
{
    Qt::Alignment alignment = Qt::AlignLeft;
    int left = 0;
    int right = 0;
    int first = 0;
    int before = 0;
    int after = 0;
    int lineSpacing = 0;
    bool lineMultiple = false;
    std::array<Border, 4> borders; // top, left, bottom, right, as RtfBox::Side
    int shading = 0;               // hundredths of a percent of the pattern colour over the background
    int patternColor = -1;
    int patternBackground = -1;
};

struct GroupState
{
    Destination destination = Destination::Text;
    CharState chars;
    ParaState para;
    int unicodeSkip = 1;
    bool opensShape = false;
};

struct PendingRun
{
    QString text;
    CharState chars;
};

class Parser
{
public:
    Parser(QByteArrayView rtf, QTextDocument* document) : m_tokens(rtf), m_builder(document) {}

    void run();

private:
    GroupState& state() { return m_groups.back(); }
    void startGroup();
    void endGroup();
    void controlWord(const RtfToken& token);
    void textWord(Word word, char16_t character, int value, bool hasValue);
    void borderWord(Word word, int value);
    void controlSymbol(char symbol);
    void append(char16_t character);
    void appendUnicode(int value);
    void endParagraph();
    void commitFont();
    void finishShape();

    QColor color(int index) const;
    QColor shading(const ParaState& para) const;
    QTextCharFormat charFormat(const CharState& chars) const;
    QTextBlockFormat blockFormat(const ParaState& para) const;
    RtfBox box(const ParaState& para) const;

    RtfTokenizer m_tokens;
    RtfDocumentBuilder m_builder;
    std::vector<GroupState> m_groups{GroupState()};
    std::size_t m_extraDepth = 0;
    int m_fallbackLeft = 0; // characters of a \u's fallback still to be passed over
    bool m_afterStar = false;
    int m_borderSide = -1; // the border the style words apply to: a Side index, 4 for all, -1 for none

    QList<QColor> m_colors;
    std::array<int, 3> m_rgb{};
    bool m_rgbSet = false;
    QHash<int, QString> m_fonts;
    int m_defaultFont = 0;
    int m_fontIndex = -1;
    QString m_fontName;
    int m_paperWidth = 12240;
    int m_marginLeft = 1800;
    int m_marginRight = 1800;

    std::vector<PendingRun> m_runs;
    qreal m_rulePercent = 0;

    std::array<int, 4> m_shapeBounds{}; // left, top, right, bottom
    int m_shapeType = -1;
    QString m_propertyName;
    QString m_propertyValue;
};

void Parser::run()
{
    for (RtfToken token = m_tokens.next(); token.type != RtfToken::End; token = m_tokens.next()) {
        if (m_afterStar) {
            // An ignorable destination: we know only the shape instructions among them.
            m_afterStar = false;
            if (token.type == RtfToken::ControlWord && token.name == "shpinst") {
                state().destination = Destination::ShapeInstructions;
                continue;
            }
            state().destination = Destination::Skip;
        }
        if (token.type == RtfToken::GroupStart) {
            startGroup();
            continue;
        }
        if (token.type == RtfToken::GroupEnd) {
            if (m_groups.size() == 1)
                break;
            endGroup();
            // The document ends with its outermost group.
            if (m_groups.size() == 1)
                break;
            continue;
        }
        if (m_fallbackLeft > 0) {
            if (token.type != RtfToken::Text || token.text.size() <= m_fallbackLeft) {
                m_fallbackLeft -= token.type == RtfToken::Text ? int(token.text.size()) : 1;
                continue;
            }
            token.text = token.text.sliced(m_fallbackLeft);
            m_fallbackLeft = 0;
        }
        switch (token.type) {
        case RtfToken::ControlWord:
            controlWord(token);
            break;
        case RtfToken::ControlSymbol:
            controlSymbol(token.symbol);
            break;
        case RtfToken::HexChar:
            append(fromWindows1252(uchar(token.symbol)));
            break;
        case RtfToken::Text:
            for (char byte : token.text)
                append(byte == '\t' ? u'\t' : fromWindows1252(uchar(byte)));
            break;
        default:
            break;
        }
    }
    if (!m_runs.empty() || m_rulePercent > 0)
        endParagraph();
    m_builder.finish();
}

void Parser::startGroup()
{
    m_fallbackLeft = 0;
    if (m_groups.size() >= MaxDepth) {
        ++m_extraDepth;
        return;
    }
    m_groups.push_back(m_groups.back());
    m_groups.back().opensShape = false;
}

void Parser::endGroup()
{
    m_fallbackLeft = 0;
    if (m_extraDepth > 0) {
        --m_extraDepth;
        return;
    }
    const GroupState ending = m_groups.back();
    m_groups.pop_back();
    if (ending.destination == Destination::FontTable)
        commitFont();
    if (ending.destination == Destination::ShapeProperty && state().destination != Destination::ShapeProperty) {
        if (m_propertyName.trimmed() == u"shapeType")
            m_shapeType = m_propertyValue.trimmed().toInt();
        m_propertyName.clear();
        m_propertyValue.clear();
    }
    if (ending.opensShape)
        finishShape();
}

void Parser::controlWord(const RtfToken& token)
{
    GroupState& group = state();
    if (group.destination == Destination::Skip)
        return;
    const auto it = words().constFind(token.name);
    if (it == words().constEnd())
        return;
    const Word word = it->word;
    const int value = token.hasParameter ? token.parameter : 1;

    switch (word) {
    case Word::Unicode:
        appendUnicode(value);
        m_fallbackLeft = group.unicodeSkip;
        return;
    case Word::UnicodeSkip:
        group.unicodeSkip = std::clamp(value, 0, 10);
        return;
    case Word::SkipDestination:
        group.destination = Destination::Skip;
        return;
    default:
        break;
    }

    switch (group.destination) {
    case Destination::Text:
        textWord(word, it->character, value, token.hasParameter);
        break;
    case Destination::FontTable:
        if (word == Word::Font)
            m_fontIndex = value;
        break;
    case Destination::ColorTable:
        if (word == Word::Red || word == Word::Green || word == Word::Blue) {
            m_rgb[int(word) - int(Word::Red)] = std::clamp(value, 0, 255);
            m_rgbSet = true;
        }
        break;
    case Destination::Shape:
        if (word == Word::ShapeInstructions)
            group.destination = Destination::ShapeInstructions;
        break;
    case Destination::ShapeInstructions:
        if (word == Word::ShapeProperty)
            group.destination = Destination::ShapeProperty;
        else if (word >= Word::ShapeLeft && word <= Word::ShapeBottom)
            m_shapeBounds[int(word) - int(Word::ShapeLeft)] = clampTwips(value);
        break;
    case Destination::ShapeProperty:
        if (word == Word::ShapePropertyName)
            group.destination = Destination::ShapePropertyName;
        else if (word == Word::ShapePropertyValue)
            group.destination = Destination::ShapePropertyValue;
        break;
    default:
        break;
    }
}

void Parser::textWord(Word word, char16_t character, int value, bool hasValue)
{
    GroupState& group = state();
    CharState& chars = group.chars;
    ParaState& para = group.para;
    switch (word) {
    case Word::FontTable:
        group.destination = Destination::FontTable;
        break;
    case Word::ColorTable:
        group.destination = Destination::ColorTable;
        break;
    case Word::Shape:
        group.destination = Destination::Shape;
        group.opensShape = true;
        m_shapeBounds = {};
        m_shapeType = -1;
        break;
    case Word::DefaultFont:
        m_defaultFont = value;
        break;
    case Word::PaperWidth:
        m_paperWidth = std::clamp(value, 1, MaxTwips);
        break;
    case Word::MarginLeft:
        m_marginLeft = std::clamp(value, 0, MaxTwips);
        break;
    case Word::MarginRight:
        m_marginRight = std::clamp(value, 0, MaxTwips);
        break;
    case Word::Plain:
        chars = CharState();
        break;
    case Word::Bold:
        chars.bold = value != 0;
        break;
    case Word::Italic:
        chars.italic = value != 0;
        break;
    case Word::Underline:
        chars.underline = value != 0;
        break;
    case Word::UnderlineNone:
        chars.underline = false;
        break;
    case Word::Strike:
        chars.strike = value != 0;
        break;
    case Word::Hidden:
        chars.hidden = value != 0;
        break;
    case Word::Font:
        chars.font = std::max(value, 0);
        break;
    case Word::FontSize:
        // Half points; \fs0 and other nonsense leave the size alone.
        if (hasValue && value > 0)
            chars.halfPoints = std::min(value, 3276);
        break;
    case Word::Color:
        chars.color = value;
        break;
    case Word::Highlight:
        chars.highlight = value;
        break;
    case Word::Superscript:
        chars.vertical = QTextCharFormat::AlignSuperScript;
        break;
    case Word::Subscript:
        chars.vertical = QTextCharFormat::AlignSubScript;
        break;
    case Word::NoSuperSub:
        chars.vertical = QTextCharFormat::AlignNormal;
        break;
    case Word::ParagraphDefaults:
        para = ParaState();
        m_borderSide = -1;
        break;
    case Word::AlignLeft:
        para.alignment = Qt::AlignLeft;
        break;
    case Word::AlignCenter:
        para.alignment = Qt::AlignHCenter;
        break;
    case Word::AlignRight:
        para.alignment = Qt::AlignRight;
        break;
    case Word::AlignJustify:
        para.alignment = Qt::AlignJustify;
        break;
    case Word::LeftIndent:
        para.left = clampTwips(value);
        break;
    case Word::RightIndent:
        para.right = clampTwips(value);
        break;
    case Word::FirstIndent:
        para.first = clampTwips(value);
        break;
    case Word::SpaceBefore:
        para.before = std::clamp(value, 0, MaxTwips);
        break;
    case Word::SpaceAfter:
        para.after = std::clamp(value, 0, MaxTwips);
        break;
    case Word::LineSpacing:
        para.lineSpacing = clampTwips(value);
        break;
    case Word::LineMultiple:
        para.lineMultiple = value != 0;
        break;
    case Word::Shading:
        para.shading = std::clamp(value, 0, 10000);
        break;
    case Word::PatternColor:
        para.patternColor = value;
        break;
    case Word::PatternBackground:
        para.patternBackground = value;
        break;
    case Word::ParagraphEnd:
        endParagraph();
        break;
    case Word::LineBreak:
        append(QChar::LineSeparator);
        break;
    case Word::Tab:
        append(u'\t');
        break;
    case Word::Character:
        append(character);
        break;
    default:
        borderWord(word, value);
        break;
    }
}

void Parser::borderWord(Word word, int value)
{
    auto& borders = state().para.borders;
    switch (word) {
    case Word::BorderTop:
    case Word::BorderLeft:
    case Word::BorderBottom:
    case Word::BorderRight:
        m_borderSide = int(word) - int(Word::BorderTop);
        break;
    case Word::BorderBox:
        m_borderSide = 4;
        break;
    case Word::BorderElsewhere:
        m_borderSide = -1;
        return;
    default:
        break;
    }
    if (m_borderSide < 0)
        return;

    const int first = m_borderSide == 4 ? 0 : m_borderSide;
    const int last = m_borderSide == 4 ? 3 : m_borderSide;
    for (int side = first; side <= last; ++side) {
        Border& border = borders[side];
        switch (word) {
        case Word::BorderTop:
        case Word::BorderLeft:
        case Word::BorderBottom:
        case Word::BorderRight:
        case Word::BorderBox:
            // A border named without a style is drawn as a single line until a style word follows.
            if (border.style == QTextFrameFormat::BorderStyle_None)
                border.style = QTextFrameFormat::BorderStyle_Solid;
            break;
        case Word::BorderNone:
            border.style = QTextFrameFormat::BorderStyle_None;
            break;
        case Word::BorderSolid:
            border.style = QTextFrameFormat::BorderStyle_Solid;
            break;
        case Word::BorderDouble:
            border.style = QTextFrameFormat::BorderStyle_Double;
            break;
        case Word::BorderDotted:
            border.style = QTextFrameFormat::BorderStyle_Dotted;
            break;
        case Word::BorderDashed:
            border.style = QTextFrameFormat::BorderStyle_Dashed;
            break;
        case Word::BorderWidth:
            border.width = std::clamp(value, 0, 255);
            break;
        case Word::BorderColor:
            border.color = value;
            break;
        case Word::BorderSpace:
            border.space = std::clamp(value, 0, 620);
            break;
        default:
            break;
        }
    }
}

void Parser::controlSymbol(char symbol)
{
    switch (symbol) {
    case '*':
        if (state().destination == Destination::Shape)
            m_afterStar = true;
        else
            state().destination = Destination::Skip;
        break;
    case '\\':
    case '{':
    case '}':
        append(char16_t(symbol));
        break;
    case '~':
        append(0x00A0); // no-break space
        break;
    case '-':
        append(0x00AD); // soft hyphen
        break;
    case '_':
        append(0x2011); // no-break hyphen
        break;
    default:
        break;
    }
}

void Parser::append(char16_t character)
{
    switch (state().destination) {
    case Destination::Text: {
        const CharState& chars = state().chars;
        const bool control = (character < 0x20 && character != u'\t') || (character >= 0x7F && character < 0xA0);
        if (chars.hidden || control)
            return;
        if (m_runs.empty() || !(m_runs.back().chars == chars))
            m_runs.push_back({QString(), chars});
        m_runs.back().text.append(QChar(character));
        break;
    }
    case Destination::FontTable:
        if (character == u';')
            commitFont();
        else
            m_fontName.append(QChar(character));
        break;
    case Destination::ColorTable:
        if (character == u';') {
            m_colors.append(m_rgbSet ? QColor(m_rgb[0], m_rgb[1], m_rgb[2]) : QColor());
            m_rgb = {};
            m_rgbSet = false;
        }
        break;
    case Destination::ShapePropertyName:
        m_propertyName.append(QChar(character));
        break;
    case Destination::ShapePropertyValue:
        m_propertyValue.append(QChar(character));
        break;
    default:
        break;
    }
}

void Parser::appendUnicode(int value)
{
    // Word writes code units above 32767 as negative numbers; other writers write code points above 65535.
    const long long codePoint = value < 0 ? value + 65536LL : value;
    if (codePoint < 0 || codePoint > 0x10FFFF) {
        append(QChar::ReplacementCharacter);
    } else if (codePoint > 0xFFFF) {
        append(QChar::highSurrogate(char32_t(codePoint)));
        append(QChar::lowSurrogate(char32_t(codePoint)));
    } else {
        append(char16_t(codePoint));
    }
}

void Parser::endParagraph()
{
    const GroupState& group = state();
    RtfParagraph paragraph;
    paragraph.format = blockFormat(group.para);
    paragraph.markFormat = charFormat(group.chars);
    paragraph.box = box(group.para);
    paragraph.ruleWidthPercent = m_rulePercent;
    for (const PendingRun& run : m_runs)
        paragraph.runs.append({withoutLoneSurrogates(run.text), charFormat(run.chars)});
    m_builder.addParagraph(paragraph);
    m_runs.clear();
    m_rulePercent = 0;
}

void Parser::commitFont()
{
    const QString name = m_fontName.trimmed();
    if (m_fontIndex >= 0 && !name.isEmpty() && !m_fonts.contains(m_fontIndex))
        m_fonts.insert(m_fontIndex, name);
    m_fontName.clear();
}

void Parser::finishShape()
{
    // A drawn line (shape type 20), or a shape of unknown type without height, that runs across the page is shown
    // as a horizontal rule of its length.
    const int width = std::abs(m_shapeBounds[2] - m_shapeBounds[0]);
    const int height = std::abs(m_shapeBounds[3] - m_shapeBounds[1]);
    const bool line = m_shapeType == 20 || (m_shapeType < 0 && height == 0);
    if (!line || width == 0 || height * 10 > width)
        return;
    const int textWidth = std::max(1, m_paperWidth - m_marginLeft - m_marginRight);
    m_rulePercent = std::clamp(100.0 * width / textWidth, 1.0, 100.0);
}

QColor Parser::color(int index) const
{
    return index >= 0 && index < m_colors.size() ? m_colors[index] : QColor();
}

QColor Parser::shading(const ParaState& para) const
{
    const QColor background = color(para.patternBackground);
    if (para.shading == 0)
        return background;
    const QColor pattern = color(para.patternColor).isValid() ? color(para.patternColor) : QColor(Qt::black);
    const QColor base = background.isValid() ? background : QColor(Qt::white);
    const qreal share = para.shading / 10000.0;
    const auto mix = [share](int a, int b) { return qRound(a * share + b * (1 - share)); };
    return QColor(mix(pattern.red(), base.red()), mix(pattern.green(), base.green()), mix(pattern.blue(), base.blue()));
}

QTextCharFormat Parser::charFormat(const CharState& chars) const
{
    QTextCharFormat format;
    const QString family = m_fonts.value(chars.font < 0 ? m_defaultFont : chars.font);
    if (!family.isEmpty())
        format.setFontFamilies({family});
    format.setFontPointSize(chars.halfPoints / 2.0);
    format.setFontWeight(chars.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(chars.italic);
    format.setFontUnderline(chars.underline);
    format.setFontStrikeOut(chars.strike);
    format.setVerticalAlignment(chars.vertical);
    if (const QColor foreground = color(chars.color); foreground.isValid())
        format.setForeground(foreground);
    if (const QColor background = color(chars.highlight); chars.highlight > 0 && background.isValid())
        format.setBackground(background);
    return format;
}

QTextBlockFormat Parser::blockFormat(const ParaState& para) const
{
    QTextBlockFormat format;
    format.setAlignment(para.alignment);
    format.setLeftMargin(pixels(std::max(para.left, 0)));
    format.setRightMargin(pixels(std::max(para.right, 0)));
    format.setTextIndent(pixels(para.first));
    format.setTopMargin(pixels(para.before));
    format.setBottomMargin(pixels(para.after));
    if (para.lineSpacing != 0 && para.lineMultiple)
        format.setLineHeight(std::abs(para.lineSpacing) * 100.0 / 240, QTextBlockFormat::ProportionalHeight);
    else if (para.lineSpacing > 0)
        format.setLineHeight(pixels(para.lineSpacing), QTextBlockFormat::MinimumHeight);
    else if (para.lineSpacing < 0)
        format.setLineHeight(pixels(-para.lineSpacing), QTextBlockFormat::FixedHeight);
    return format;
}

RtfBox Parser::box(const ParaState& para) const
{
    RtfBox box;
    const Border* first = nullptr;
    for (int side = 0; side < 4; ++side) {
        const Border& border = para.borders[side];
        if (border.style == QTextFrameFormat::BorderStyle_None)
            continue;
        box.sides |= 1 << side;
        box.padding = std::max(box.padding, pixels(border.space));
        if (!first)
            first = &border;
    }
    // One frame has one kind of border: the first side drawn gives it.
    if (first) {
        box.style = first->style;
        box.borderWidth = std::max(1.0, pixels(first->width));
        box.borderColor = color(first->color);
    }
    box.background = shading(para);
    if (box.sides != 0 || box.background.isValid()) {
        box.leftIndent = pixels(std::max(para.left, 0));
        box.rightIndent = pixels(std::max(para.right, 0));
    }
    return box;
}

} // namespace

bool readRtf(QByteArrayView rtf, QTextDocument* document)
{
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    document->clear();
    const bool isRtf = rtf.startsWith("{\\rtf");
    if (isRtf)
        Parser(rtf, document).run();
    document->setUndoRedoEnabled(undo);
    document->setModified(false);
    return isRtf;
}
