/*
 * Builds a QTextDocument from RTF bytes in one pass: the parser pulls tokens one at a time, and
 * the destination of the innermost group decides what a word or character means. Body characters
 * gather in pending runs until a paragraph end turns them, with the group's formats and the font
 * and colour tables, into a paragraph for the builder. Formatting lives in the group stack and
 * ends with its brace, while tables, pending runs and shape data live in the parser and outlast
 * it.
 */
#include "help/RtfReader.h"

#include "core/Windows1252.h"
#include "help/RtfControlWords.h"
#include "help/RtfDocumentBuilder.h"
#include "help/RtfFormats.h"
#include "help/RtfTokenizer.h"

#include <QTextDocument>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace {

// Word processors nest a few dozen groups at most. Deeper groups share the state of the deepest kept one, so that
// memory stays bounded whatever the input.
constexpr std::size_t MaxDepth = 1000;

QString withoutLoneSurrogates(QString text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
        } else if (text[i].isSurrogate()) {
            text[i] = QChar::ReplacementCharacter;
        }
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

// Pushed as a copy of the enclosing group's state and dropped at the closing brace, which brings
// the outer formatting back.
struct GroupState
{
    Destination destination = Destination::Text;
    RtfCharState chars;
    RtfParaState para;
    int unicodeSkip = 1;
    // True just for the group that the shape word stood in; copies for nested groups clear it, so
    // a shape is finished once, at its own brace.
    bool opensShape = false;
};

struct PendingRun
{
    QString text;
    RtfCharState chars;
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
    void textWord(const RtfWordInfo& info, int value, bool hasValue);
    void controlSymbol(char symbol);
    void append(char16_t character);
    void appendUnicode(int value);
    void endParagraph();
    void commitFont();
    void finishShape();

    RtfTokenizer m_tokens;
    RtfDocumentBuilder m_builder;
    // The first entry is a base that is not popped, so state() has something to refer to; the
    // document's own group is the second.
    std::vector<GroupState> m_groups{GroupState()};
    std::size_t m_extraDepth = 0;
    int m_fallbackLeft = 0; // characters of a \u's fallback still to be passed over
    bool m_afterStar = false;

    RtfTables m_tables;
    std::array<int, 3> m_rgb{};
    bool m_rgbSet = false;
    int m_fontIndex = -1;
    QString m_fontName;
    int m_paperWidth = 12240;
    int m_marginLeft = 1800;
    int m_marginRight = 1800;

    std::vector<PendingRun> m_runs;
    // Width of a drawn line waiting for the next paragraph end, in percent of the text width; 0
    // means none.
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
        if (m_builder.isFull()) {
            break;
        }
        if (token.type == RtfToken::GroupStart) {
            startGroup();
            continue;
        }
        if (token.type == RtfToken::GroupEnd) {
            if (m_groups.size() == 1) {
                break;
            }
            endGroup();
            // The document ends with its outermost group.
            if (m_groups.size() == 1) {
                break;
            }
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
            for (char byte : token.text) {
                append(byte == '\t' ? u'\t' : fromWindows1252(uchar(byte)));
            }
            break;
        default:
            break;
        }
    }
    // The last paragraph may lack its end word; without pending content no empty paragraph is
    // added.
    if (!m_runs.empty() || m_rulePercent > 0) {
        endParagraph();
    }
    m_builder.finish();
}

void Parser::startGroup()
{
    // A brace ends a fallback early, so a short one cannot swallow text outside its group.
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
    // Catches a font name without a closing semicolon; after a semicolon the name is empty and
    // nothing is stored.
    if (ending.destination == Destination::FontTable) {
        commitFont();
    }
    // Name and value stand in groups inside the property's group, so they are evaluated when the
    // outermost group with this destination closes. A value that is no number gives 0, which
    // finishShape does not take for a line.
    if (ending.destination == Destination::ShapeProperty && state().destination != Destination::ShapeProperty) {
        if (m_propertyName.trimmed() == u"shapeType") {
            m_shapeType = m_propertyValue.trimmed().toInt();
        }
        m_propertyName.clear();
        m_propertyValue.clear();
    }
    if (ending.opensShape) {
        finishShape();
    }
}

void Parser::controlWord(const RtfToken& token)
{
    GroupState& group = state();
    // Checked before the Unicode words too, so skipped content neither adds characters nor starts
    // a fallback.
    if (group.destination == Destination::Skip) {
        return;
    }
    const RtfWordInfo* it = rtfControlWord(token.name);
    if (!it) {
        return;
    }
    const RtfWord word = it->word;
    const int value = token.hasParameter ? token.parameter : 1;

    switch (word) {
    case RtfWord::Unicode:
        appendUnicode(value);
        m_fallbackLeft = group.unicodeSkip;
        return;
    case RtfWord::UnicodeSkip:
        group.unicodeSkip = std::clamp(value, 0, 10);
        return;
    case RtfWord::SkipDestination:
        group.destination = Destination::Skip;
        return;
    default:
        break;
    }

    switch (group.destination) {
    case Destination::Text:
        textWord(*it, value, token.hasParameter);
        break;
    case Destination::FontTable:
        if (word == RtfWord::Font) {
            m_fontIndex = value;
        }
        break;
    case Destination::ColorTable:
        if (word == RtfWord::Red || word == RtfWord::Green || word == RtfWord::Blue) {
            // Relies on Red, Green and Blue following one another in RtfWord, which makes the
            // difference an index from 0 to 2.
            m_rgb[int(word) - int(RtfWord::Red)] = std::clamp(value, 0, 255);
            m_rgbSet = true;
        }
        break;
    case Destination::Shape:
        if (word == RtfWord::ShapeInstructions) {
            group.destination = Destination::ShapeInstructions;
        }
        break;
    case Destination::ShapeInstructions:
        if (word == RtfWord::ShapeProperty) {
            group.destination = Destination::ShapeProperty;
        } else if (word >= RtfWord::ShapeLeft && word <= RtfWord::ShapeBottom) {
            // Left, top, right and bottom must be consecutive in RtfWord, as in m_shapeBounds.
            // Clamping keeps the differences and the tenfold height in finishShape within int.
            m_shapeBounds[int(word) - int(RtfWord::ShapeLeft)] = rtfClampTwips(value);
        }
        break;
    case Destination::ShapeProperty:
        if (word == RtfWord::ShapePropertyName) {
            group.destination = Destination::ShapePropertyName;
        } else if (word == RtfWord::ShapePropertyValue) {
            group.destination = Destination::ShapePropertyValue;
        }
        break;
    default:
        break;
    }
}

void Parser::textWord(const RtfWordInfo& info, int value, bool hasValue)
{
    GroupState& group = state();
    if (group.chars.apply(info.word, value, hasValue) || group.para.apply(info.word, value)) {
        return;
    }
    switch (info.word) {
    case RtfWord::FontTable:
        group.destination = Destination::FontTable;
        break;
    case RtfWord::ColorTable:
        group.destination = Destination::ColorTable;
        break;
    case RtfWord::Shape:
        group.destination = Destination::Shape;
        group.opensShape = true;
        m_shapeBounds = {};
        m_shapeType = -1;
        break;
    case RtfWord::DefaultFont:
        m_tables.defaultFont = value;
        break;
    case RtfWord::PaperWidth:
        m_paperWidth = std::clamp(value, 1, RtfMaxTwips);
        break;
    case RtfWord::MarginLeft:
        m_marginLeft = std::clamp(value, 0, RtfMaxTwips);
        break;
    case RtfWord::MarginRight:
        m_marginRight = std::clamp(value, 0, RtfMaxTwips);
        break;
    case RtfWord::ParagraphEnd:
        endParagraph();
        break;
    case RtfWord::LineBreak:
        append(QChar::LineSeparator);
        break;
    case RtfWord::Tab:
        append(u'\t');
        break;
    case RtfWord::Character:
        append(info.character);
        break;
    default:
        break;
    }
}

void Parser::controlSymbol(char symbol)
{
    switch (symbol) {
    case '*':
        // Inside a shape the next word may be the instructions, which are wanted, so the choice
        // waits for that token; elsewhere the group is dropped at once.
        if (state().destination == Destination::Shape) {
            m_afterStar = true;
        } else {
            state().destination = Destination::Skip;
        }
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
        const RtfCharState& chars = state().chars;
        // Tab is the one control character kept; the rest below 0x20 and 0x7F to 0x9F go, while
        // 0xA0, the no-break space, stays.
        const bool control = (character < 0x20 && character != u'\t') || (character >= 0x7F && character < 0xA0);
        if (chars.hidden || control) {
            return;
        }
        if (m_runs.empty() || !(m_runs.back().chars == chars)) {
            m_runs.push_back({QString(), chars});
        }
        m_runs.back().text.append(QChar(character));
        break;
    }
    case Destination::FontTable:
        if (character == u';') {
            commitFont();
        } else {
            m_fontName.append(QChar(character));
        }
        break;
    case Destination::ColorTable:
        // Each semicolon closes one entry, so the index is its position. In ;\red255; entry 0 has
        // no component and stays invalid, meaning auto, and entry 1 is pure red.
        if (character == u';') {
            m_tables.colors.append(m_rgbSet ? QColor(m_rgb[0], m_rgb[1], m_rgb[2]) : QColor());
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

// The paragraph formats in force at the end count for the whole paragraph and stay set for the
// next one; runs keep the character formats they were collected with.
void Parser::endParagraph()
{
    const GroupState& group = state();
    RtfParagraph paragraph;
    paragraph.format = m_tables.blockFormat(group.para);
    paragraph.markFormat = m_tables.charFormat(group.chars);
    paragraph.box = m_tables.box(group.para);
    paragraph.ruleWidthPercent = m_rulePercent;
    for (const PendingRun& run : m_runs) {
        paragraph.runs.append({withoutLoneSurrogates(run.text), m_tables.charFormat(run.chars)});
    }
    m_builder.addParagraph(paragraph);
    m_runs.clear();
    m_rulePercent = 0;
}

// The first name for an index wins, and a missing index or blank name stores nothing. The
// collected name is cleared in each case so that it cannot run into the next entry.
void Parser::commitFont()
{
    const QString name = m_fontName.trimmed();
    if (m_fontIndex >= 0 && !name.isEmpty() && !m_tables.fonts.contains(m_fontIndex)) {
        m_tables.fonts.insert(m_fontIndex, name);
    }
    m_fontName.clear();
}

void Parser::finishShape()
{
    // A drawn line (shape type 20), or a shape of unknown type without height, that runs across the page is shown
    // as a horizontal rule of its length.
    const int width = std::abs(m_shapeBounds[2] - m_shapeBounds[0]);
    const int height = std::abs(m_shapeBounds[3] - m_shapeBounds[1]);
    const bool line = m_shapeType == 20 || (m_shapeType < 0 && height == 0);
    // Slanted lines are left out when they rise by more than a tenth of their width: 1000 twips
    // wide allows up to 100 high.
    if (!line || width == 0 || height * 10 > width) {
        return;
    }
    // With the default page, 12240 - 1800 - 1800 leaves 8640 twips, so a line of 4320 gives 50
    // percent. The lower bound of 1 avoids dividing by zero or a negative width when the margins
    // fill the page.
    const int textWidth = std::max(1, m_paperWidth - m_marginLeft - m_marginRight);
    m_rulePercent = std::clamp(100.0 * width / textWidth, 1.0, 100.0);
}

} // namespace

bool readRtf(QByteArrayView rtf, QTextDocument* document)
{
    // Undo is off while the document is rebuilt, which also empties the history, and afterwards
    // returns to the caller's setting.
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    document->clear();
    const bool isRtf = rtf.startsWith("{\\rtf");
    if (isRtf) {
        Parser(rtf, document).run();
    }
    document->setUndoRedoEnabled(undo);
    document->setModified(false);
    return isRtf;
}
