#include "spell/SpellHighlighter.h"

#include "spell/MemoDocumentLayout.h"
#include "spell/SpellChecker.h"
#include "spell/WordScanner.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextBlock>

namespace {

// What a block was last checked with: its text, the faults found in it and the word left unchecked at the cursor.
struct BlockSpelling : QTextBlockUserData
{
    bool valid = false;
    int generation = -1;
    QString text;
    QList<WordSpan> faults;
    qsizetype waitingStart = -1; // the word at the cursor, not yet checked
    qsizetype waitingEnd = -1;
};

} // namespace

SpellHighlighter::SpellHighlighter(QPlainTextEdit* memo, SpellChecker& checker)
    : QSyntaxHighlighter(memo->document()), m_memo(memo), m_checker(checker), m_deferredBlock(memo->document())
{
    // Before anything is highlighted; the memo connects itself to the new layout when given its document again.
    QTextDocument* document = memo->document();
    if (!qobject_cast<MemoDocumentLayout*>(document->documentLayout())) {
        document->setDocumentLayout(new MemoDocumentLayout(document));
        memo->setDocument(document);
    }
    connect(memo, &QPlainTextEdit::cursorPositionChanged, this, &SpellHighlighter::cursorMoved);
    memo->installEventFilter(this);
}

QTextCharFormat SpellHighlighter::misspeltFormat()
{
    QTextCharFormat format;
    format.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    format.setUnderlineColor(Qt::red);
    return format;
}

// Switched off, the highlighter leaves the document, so that typing costs what it costs without one.
void SpellHighlighter::setActive(bool active)
{
    if (active == m_active) {
        return;
    }
    m_active = active;
    m_wordWaits = false;
    // Taking the formats off and putting them on marks the document's contents as changed, which the memo would
    // report as an edit.
    const QSignalBlocker blocker(m_memo);
    if (active) {
        setDocument(m_memo->document());
        rehighlight();
    } else {
        setDocument(nullptr);
    }
}

void SpellHighlighter::refresh()
{
    // Re-highlighting marks the document's contents as changed, which the memo would report as an edit.
    const QSignalBlocker blocker(m_memo);
    rehighlight();
}

void SpellHighlighter::highlightBlock(const QString& text)
{
    auto* data = static_cast<BlockSpelling*>(currentBlockUserData());
    if (!data) {
        data = new BlockSpelling;
        setCurrentBlockUserData(data);
    }
    if (!m_active || !m_checker.isAvailable()) {
        data->valid = false;
        return;
    }

    qsizetype from = 0;
    qsizetype to = text.size();
    QList<WordSpan> before;
    QList<WordSpan> after;
    if (data->valid && data->generation == m_checker.generation()) {
        // Only what lies between the common beginning and the common end of old and new text has changed.
        const QString& old = data->text;
        const qsizetype shorter = qMin(old.size(), text.size());
        qsizetype prefix = 0;
        while (prefix < shorter && old[prefix] == text[prefix]) {
            ++prefix;
        }
        qsizetype suffix = 0;
        while (suffix < shorter - prefix && old[old.size() - 1 - suffix] == text[text.size() - 1 - suffix]) {
            ++suffix;
        }
        const qsizetype delta = text.size() - old.size();
        from = prefix;
        to = text.size() - suffix;
        if (data->waitingStart >= 0) {
            // The word left unchecked last time is looked at again, wherever it now lies.
            qsizetype start = data->waitingStart;
            qsizetype end = data->waitingEnd;
            if (start >= old.size() - suffix) {
                start += delta;
                end += delta;
            } else if (end > prefix) {
                start = from;
                end = to;
            }
            from = qMin(from, start);
            to = qMax(to, end);
        }
        if (from < to || delta != 0) {
            from = pieceStart(text, from);
            to = pieceEnd(text, to);
        } else {
            from = to = 0;
        }
        for (WordSpan fault : std::as_const(data->faults)) {
            if (fault.end() <= from) {
                before << fault;
            } else if (fault.start >= to - delta) {
                fault.start += delta;
                after << fault;
            }
        }
    }

    // The word at the cursor of a memo being typed in waits until the cursor leaves it.
    qsizetype cursorAt = -1;
    if (m_deferring && m_memo->hasFocus()) {
        const QTextCursor cursor = m_memo->textCursor();
        if (cursor.block() == currentBlock()) {
            cursorAt = cursor.position() - currentBlock().position();
        }
    }
    data->waitingStart = data->waitingEnd = -1;
    QList<WordSpan> faults = before;
    for (const WordSpan& word : wordsToCheck(text, from, to)) {
        if (cursorAt >= word.start && cursorAt <= word.end()) {
            data->waitingStart = word.start;
            data->waitingEnd = word.end();
            continue;
        }
        const QString spelling = text.sliced(word.start, word.length);
        if (!m_checker.isCorrect(spelling) &&
            !(word.followedByPeriod && m_checker.isCorrect(spelling + QLatin1Char('.')))) {
            faults << word;
        }
    }
    faults += after;

    if (data->waitingStart >= 0) {
        m_deferredBlock.setPosition(currentBlock().position());
        m_wordWaits = true;
    } else if (m_wordWaits && m_deferredBlock.block() == currentBlock()) {
        m_wordWaits = false;
    }
    const QTextCharFormat format = misspeltFormat();
    for (const WordSpan& fault : std::as_const(faults)) {
        setFormat(int(fault.start), int(fault.length), format);
    }
    data->valid = true;
    data->generation = m_checker.generation();
    data->text = text;
    data->faults = std::move(faults);
}

void SpellHighlighter::cursorMoved()
{
    if (!m_wordWaits) {
        return;
    }
    const QTextBlock block = m_deferredBlock.block();
    const QTextCursor cursor = m_memo->textCursor();
    const auto* data = static_cast<const BlockSpelling*>(block.userData());
    if (data && cursor.block() == block) {
        const qsizetype at = cursor.position() - block.position();
        if (at >= data->waitingStart && at <= data->waitingEnd) {
            return;
        }
    }
    checkDeferredWord();
}

void SpellHighlighter::checkDeferredWord()
{
    if (!m_wordWaits) {
        return;
    }
    const QTextBlock block = m_deferredBlock.block();
    m_wordWaits = false;
    const QSignalBlocker blocker(m_memo);
    m_deferring = false;
    rehighlightBlock(block);
    m_deferring = true;
}

bool SpellHighlighter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_memo && event->type() == QEvent::FocusOut) {
        checkDeferredWord();
    }
    return QSyntaxHighlighter::eventFilter(watched, event);
}
