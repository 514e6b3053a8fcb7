#include "help/RtfFormats.h"

#include <algorithm>
#include <cstdlib>

bool RtfCharState::apply(RtfWord word, int value, bool hasValue)
{
    switch (word) {
    case RtfWord::Plain:
        *this = RtfCharState();
        return true;
    case RtfWord::Bold:
        bold = value != 0;
        return true;
    case RtfWord::Italic:
        italic = value != 0;
        return true;
    case RtfWord::Underline:
        underline = value != 0;
        return true;
    case RtfWord::UnderlineNone:
        underline = false;
        return true;
    case RtfWord::Hidden:
        hidden = value != 0;
        return true;
    case RtfWord::Font:
        font = std::max(value, 0);
        return true;
    case RtfWord::FontSize:
        // Half points; \fs0 and other nonsense leave the size alone.
        if (hasValue && value > 0) {
            halfPoints = std::min(value, 3276);
        }
        return true;
    case RtfWord::Color:
        color = value;
        return true;
    default:
        return false;
    }
}

bool RtfParaState::apply(RtfWord word, int value)
{
    switch (word) {
    case RtfWord::ParagraphDefaults:
        *this = RtfParaState();
        return true;
    case RtfWord::AlignLeft:
        alignment = Qt::AlignLeft;
        return true;
    case RtfWord::AlignCenter:
        alignment = Qt::AlignHCenter;
        return true;
    case RtfWord::AlignRight:
        alignment = Qt::AlignRight;
        return true;
    case RtfWord::AlignJustify:
        alignment = Qt::AlignJustify;
        return true;
    case RtfWord::LeftIndent:
        left = rtfClampTwips(value);
        return true;
    case RtfWord::RightIndent:
        right = rtfClampTwips(value);
        return true;
    case RtfWord::FirstIndent:
        first = rtfClampTwips(value);
        return true;
    case RtfWord::SpaceBefore:
        before = std::clamp(value, 0, RtfMaxTwips);
        return true;
    case RtfWord::SpaceAfter:
        after = std::clamp(value, 0, RtfMaxTwips);
        return true;
    case RtfWord::LineSpacing:
        lineSpacing = rtfClampTwips(value);
        return true;
    case RtfWord::LineMultiple:
        lineMultiple = value != 0;
        return true;
    case RtfWord::Shading:
        shading = std::clamp(value, 0, 10000);
        return true;
    case RtfWord::PatternColor:
        patternColor = value;
        return true;
    case RtfWord::PatternBackground:
        patternBackground = value;
        return true;
    default:
        if (word < RtfWord::BorderTop || word > RtfWord::BorderSpace) {
            return false;
        }
        applyBorder(word, value);
        return true;
    }
}

void RtfParaState::applyBorder(RtfWord word, int value)
{
    switch (word) {
    case RtfWord::BorderTop:
    case RtfWord::BorderLeft:
    case RtfWord::BorderBottom:
    case RtfWord::BorderRight:
        borderSide = int(word) - int(RtfWord::BorderTop);
        break;
    case RtfWord::BorderBox:
        borderSide = 4;
        break;
    case RtfWord::BorderElsewhere:
        borderSide = -1;
        return;
    default:
        break;
    }
    if (borderSide < 0) {
        return;
    }

    const int firstSide = borderSide == 4 ? 0 : borderSide;
    const int lastSide = borderSide == 4 ? 3 : borderSide;
    for (int side = firstSide; side <= lastSide; ++side) {
        RtfBorder& border = borders[side];
        switch (word) {
        case RtfWord::BorderTop:
        case RtfWord::BorderLeft:
        case RtfWord::BorderBottom:
        case RtfWord::BorderRight:
        case RtfWord::BorderBox:
            // A border named without a style is drawn as a single line until a style word follows.
            if (border.style == QTextFrameFormat::BorderStyle_None) {
                border.style = QTextFrameFormat::BorderStyle_Solid;
            }
            break;
        case RtfWord::BorderSolid:
            border.style = QTextFrameFormat::BorderStyle_Solid;
            break;
        case RtfWord::BorderDouble:
            border.style = QTextFrameFormat::BorderStyle_Double;
            break;
        case RtfWord::BorderWidth:
            border.width = std::clamp(value, 0, 255);
            break;
        case RtfWord::BorderColor:
            border.color = value;
            break;
        case RtfWord::BorderSpace:
            border.space = std::clamp(value, 0, 620);
            break;
        default:
            break;
        }
    }
}

QColor RtfTables::color(int index) const
{
    return index >= 0 && index < colors.size() ? colors[index] : QColor();
}

QColor RtfTables::shading(const RtfParaState& para) const
{
    const QColor background = color(para.patternBackground);
    if (para.shading == 0) {
        return background;
    }
    const QColor pattern = color(para.patternColor).isValid() ? color(para.patternColor) : QColor(Qt::black);
    const QColor base = background.isValid() ? background : QColor(Qt::white);
    const qreal share = para.shading / 10000.0;
    const auto mix = [share](int a, int b) { return qRound(a * share + b * (1 - share)); };
    return QColor(mix(pattern.red(), base.red()), mix(pattern.green(), base.green()), mix(pattern.blue(), base.blue()));
}

QTextCharFormat RtfTables::charFormat(const RtfCharState& chars) const
{
    QTextCharFormat format;
    const QString family = fonts.value(chars.font < 0 ? defaultFont : chars.font);
    if (!family.isEmpty()) {
        format.setFontFamilies({family});
    }
    format.setFontPointSize(chars.halfPoints / 2.0);
    format.setFontWeight(chars.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(chars.italic);
    format.setFontUnderline(chars.underline);
    if (const QColor foreground = color(chars.color); foreground.isValid()) {
        format.setForeground(foreground);
    }
    return format;
}

QTextBlockFormat RtfTables::blockFormat(const RtfParaState& para) const
{
    QTextBlockFormat format;
    format.setAlignment(para.alignment);
    format.setLeftMargin(rtfPixels(std::max(para.left, 0)));
    format.setRightMargin(rtfPixels(std::max(para.right, 0)));
    format.setTextIndent(rtfPixels(para.first));
    format.setTopMargin(rtfPixels(para.before));
    format.setBottomMargin(rtfPixels(para.after));
    if (para.lineSpacing != 0 && para.lineMultiple) {
        format.setLineHeight(std::abs(para.lineSpacing) * 100.0 / 240, QTextBlockFormat::ProportionalHeight);
    } else if (para.lineSpacing > 0) {
        format.setLineHeight(rtfPixels(para.lineSpacing), QTextBlockFormat::MinimumHeight);
    } else if (para.lineSpacing < 0) {
        format.setLineHeight(rtfPixels(-para.lineSpacing), QTextBlockFormat::FixedHeight);
    }
    return format;
}

RtfBox RtfTables::box(const RtfParaState& para) const
{
    RtfBox box;
    const RtfBorder* first = nullptr;
    for (int side = 0; side < 4; ++side) {
        const RtfBorder& border = para.borders[side];
        if (border.style == QTextFrameFormat::BorderStyle_None) {
            continue;
        }
        box.sides |= 1 << side;
        box.padding = std::max(box.padding, rtfPixels(border.space));
        if (!first) {
            first = &border;
        }
    }
    // One frame has one kind of border: the first side drawn gives it.
    if (first) {
        box.style = first->style;
        box.borderWidth = std::max(1.0, rtfPixels(first->width));
        box.borderColor = color(first->color);
    }
    box.background = shading(para);
    if (box.sides != 0 || box.background.isValid()) {
        box.leftIndent = rtfPixels(std::max(para.left, 0));
        box.rightIndent = rtfPixels(std::max(para.right, 0));
    }
    return box;
}
