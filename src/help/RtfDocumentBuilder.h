#pragma once

#include "help/RtfHeightBudget.h"

#include <QColor>
#include <QList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFormat>

class QTextDocument;
class QTextFrame;

// Borders and shading of a paragraph, in the document's pixels. Word processors write them per paragraph;
// consecutive paragraphs with the same box share one frame, as they share one box on paper.
struct RtfBox
{
    enum Side { Top = 1, Left = 2, Bottom = 4, Right = 8 };

    int sides = 0; // Side bits of the borders drawn
    QTextFrameFormat::BorderStyle style = QTextFrameFormat::BorderStyle_Solid;
    qreal borderWidth = 0;
    QColor borderColor;
    qreal padding = 0;
    QColor background; // invalid: no shading
    qreal leftIndent = 0;
    qreal rightIndent = 0;

    // A frame for anything but a lone bottom border, which is drawn as a rule below the last paragraph.
    bool isFrame() const { return (sides & ~Bottom) != 0 || background.isValid(); }
    bool isRuleBelow() const { return sides == Bottom && !background.isValid(); }
    bool operator==(const RtfBox&) const = default;
};

struct RtfRun
{
    QString text;
    QTextCharFormat format;
};

struct RtfParagraph
{
    QTextBlockFormat format;
    QTextCharFormat markFormat; // the paragraph mark's format, which gives an empty paragraph its height
    QList<RtfRun> runs;
    RtfBox box;
    qreal ruleWidthPercent = 0; // a horizontal line drawn at this paragraph, in percent of the text width
};

// Appends paragraphs to a QTextDocument, grouping boxed paragraphs into frames, until the document is as tall as
// the layout can take (see RtfHeightBudget).
class RtfDocumentBuilder
{
public:
    explicit RtfDocumentBuilder(QTextDocument* document);

    // Adds nothing from the first paragraph on that would make the document too tall to lay out.
    void addParagraph(const RtfParagraph& paragraph);
    // Whether a paragraph was turned away: the document takes no more.
    bool isFull() const { return m_full; }
    // Closes the last box; call once after the last paragraph.
    void finish();

private:
    void openBox(const RtfBox& box);
    void closeBox();
    void startBlock(const QTextBlockFormat& format, const QTextCharFormat& markFormat);
    void addRule(qreal widthPercent);

    QTextCursor m_cursor;
    bool m_blockFree = true; // the cursor's block is still empty and may take the next paragraph
    RtfBox m_box;
    qreal m_boxContentLeft = 0;
    qreal m_boxContentRight = 0;
    QTextBlock m_lastBlock;
    RtfHeightBudget m_height;
    bool m_full = false;
};
