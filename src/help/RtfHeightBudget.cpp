#include "help/RtfHeightBudget.h"

#include "help/RtfDocumentBuilder.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace {

// The height of a line in that format as the layout makes it, which takes the leading in when it is positive.
qreal naturalLineHeight(const QTextCharFormat& format)
{
    const QFontMetricsF metrics(format.font());
    return std::ceil(std::max(metrics.height(), metrics.lineSpacing()));
}

// How far a line whose font alone makes it natural tall moves the next line down, and its own bottom: whichever
// is lower.
qreal lineAdvance(const QTextBlockFormat& format, qreal natural)
{
    const qreal spacing = format.lineHeight();
    switch (format.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        return natural * std::max(1.0, spacing / 100);
    case QTextBlockFormat::FixedHeight:
    case QTextBlockFormat::MinimumHeight:
        return std::max(natural, spacing);
    case QTextBlockFormat::LineDistanceHeight:
        return natural + std::max(0.0, spacing);
    default:
        return natural;
    }
}

} // namespace

bool RtfHeightBudget::take(const RtfParagraph& paragraph, bool opensFrame)
{
    qreal natural = naturalLineHeight(paragraph.markFormat);
    qsizetype characters = 0;
    for (const RtfRun& run : paragraph.runs) {
        natural = std::max(natural, naturalLineHeight(run.format));
        characters += run.text.size();
    }
    const qreal tallestLine = std::max(m_tallestLine, natural);

    // An empty paragraph is one line tall; a horizontal line may stand in a paragraph of its own below the text.
    qsizetype lines = characters + 1;
    qreal height = paragraph.format.topMargin() + paragraph.format.bottomMargin();
    if (paragraph.ruleWidthPercent > 0) {
        ++lines;
    }
    height += lines * lineAdvance(paragraph.format, natural);
    if (paragraph.ruleWidthPercent > 0 || paragraph.box.isRuleBelow()) {
        height += tallestLine; // the rule itself, which is far thinner
    }
    if (opensFrame) {
        // Border and padding above and below, and the empty paragraphs the document keeps around a frame.
        height += 2 * (paragraph.box.borderWidth + paragraph.box.padding) + 2 * tallestLine;
    }

    if (m_used + height > MaxHeight) {
        return false;
    }
    m_used += height;
    m_tallestLine = tallestLine;
    return true;
}
