#include "help/RtfDocumentBuilder.h"

#include <QTextDocument>
#include <QTextFrame>

#include <algorithm>

RtfDocumentBuilder::RtfDocumentBuilder(QTextDocument* document) : m_cursor(document) {}

void RtfDocumentBuilder::addParagraph(const RtfParagraph& paragraph)
{
    const bool newBox = !(paragraph.box == m_box);
    if (m_full || !m_height.take(paragraph, newBox && paragraph.box.isFrame())) {
        m_full = true;
        return;
    }
    if (newBox) {
        closeBox();
        openBox(paragraph.box);
    }

    QTextBlockFormat format = paragraph.format;
    if (m_box.isFrame()) {
        // Inside a frame the indents count from the frame's content, which already stands at the box's indent.
        format.setLeftMargin(std::max<qreal>(0, format.leftMargin() - m_boxContentLeft));
        format.setRightMargin(std::max<qreal>(0, format.rightMargin() - m_boxContentRight));
    }
    startBlock(format, paragraph.markFormat);
    for (const RtfRun& run : paragraph.runs) {
        m_cursor.insertText(run.text, run.format);
    }
    m_lastBlock = m_cursor.block();

    if (paragraph.ruleWidthPercent > 0) {
        addRule(paragraph.ruleWidthPercent);
    }
}

void RtfDocumentBuilder::finish()
{
    closeBox();
}

void RtfDocumentBuilder::openBox(const RtfBox& box)
{
    m_box = box;
    if (!box.isFrame()) {
        return;
    }

    QTextFrameFormat format;
    const qreal border = box.sides != 0 ? box.borderWidth : 0;
    format.setBorder(border);
    format.setBorderStyle(box.sides != 0 ? box.style : QTextFrameFormat::BorderStyle_None);
    format.setBorderBrush(box.borderColor.isValid() ? box.borderColor : QColor(Qt::black));
    format.setPadding(box.padding);
    if (box.background.isValid()) {
        format.setBackground(box.background);
    }
    // The border stands outside the text, as on paper: the paragraphs' text keeps its indent.
    format.setLeftMargin(std::max<qreal>(0, box.leftIndent - border - box.padding));
    format.setRightMargin(std::max<qreal>(0, box.rightIndent - border - box.padding));
    m_boxContentLeft = format.leftMargin() + border + box.padding;
    m_boxContentRight = format.rightMargin() + border + box.padding;

    m_cursor.insertFrame(format);
    m_blockFree = true;
}

void RtfDocumentBuilder::closeBox()
{
    if (m_box.isFrame()) {
        // Paragraphs are only ever appended, so the block after the frame is the document's last.
        m_cursor.movePosition(QTextCursor::End);
        m_blockFree = true;
    } else if (m_box.isRuleBelow() && m_lastBlock.isValid()) {
        QTextBlockFormat format;
        format.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                           QTextLength(QTextLength::PercentageLength, 100));
        QTextCursor(m_lastBlock).mergeBlockFormat(format);
    }
    m_box = RtfBox();
}

void RtfDocumentBuilder::startBlock(const QTextBlockFormat& format, const QTextCharFormat& markFormat)
{
    if (m_blockFree) {
        m_cursor.setBlockFormat(format);
        m_cursor.setBlockCharFormat(markFormat);
        m_blockFree = false;
    } else {
        m_cursor.insertBlock(format, markFormat);
    }
}

void RtfDocumentBuilder::addRule(qreal widthPercent)
{
    // A line anchored at an empty paragraph takes that paragraph's place; otherwise it follows the text.
    QTextBlockFormat format = m_cursor.blockFormat();
    if (!m_cursor.block().text().isEmpty()) {
        format = QTextBlockFormat();
        m_cursor.insertBlock(format, m_cursor.blockCharFormat());
    }
    format.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                       QTextLength(QTextLength::PercentageLength, widthPercent));
    m_cursor.setBlockFormat(format);
    m_lastBlock = m_cursor.block();
}
