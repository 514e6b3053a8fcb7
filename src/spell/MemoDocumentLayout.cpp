#include "spell/MemoDocumentLayout.h"

#include <QTextBlock>
#include <QTextDocument>

MemoDocumentLayout::MemoDocumentLayout(QTextDocument* document)
    : QPlainTextDocumentLayout(document), m_blockCount(document->blockCount())
{
}

void MemoDocumentLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    const QTextDocument* document = this->document();
    const bool sameBlockCount = document->blockCount() == m_blockCount;
    m_blockCount = document->blockCount();
    if (sameBlockCount && charsRemoved > 0 && charsAdded > 0 &&
        document->findBlock(from) == document->findBlock(from + charsAdded - 1)) {
        QPlainTextDocumentLayout::documentChanged(from, 0, charsAdded);
        return;
    }
    QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
}
