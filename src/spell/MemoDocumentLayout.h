#pragma once

#include <QPlainTextDocumentLayout>

// The plain-text layout of a highlighted memo. When a highlighter sets the formats of the block being typed in,
// the document widens the keystroke's change to the whole block and counts it as removed and added again; the plain
// layout adds both lengths up, runs past the block's end and so lays out the next blocks again and repaints the
// whole view on every keystroke. A change whose added text lies in one block, with the number of blocks unchanged,
// removed and added no line break, so it touches that block alone: it is passed on as that.
class MemoDocumentLayout : public QPlainTextDocumentLayout
{
    Q_OBJECT

public:
    explicit MemoDocumentLayout(QTextDocument* document);

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    int m_blockCount;
};
