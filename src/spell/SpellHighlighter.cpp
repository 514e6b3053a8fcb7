#include "spell/SpellHighlighter.h"

#include "spell/MemoDocumentLayout.h"
#include "spell/SpellChecker.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextBlock>

#include <utility>

namespace {

// What a change or a refresh checks at once: several screens full, more than a memo shows, and quick to check.
constexpr qsizetype checkedAtOnce = 16 * 1024;
// A slice of the rest: short enough for the window to answer between slices as if nothing went on.
constexpr qint64 sliceMilliseconds = 10;
// A slice goes on in steps of about this many characters and looks at the clock between them.
constexpr qsizetype stepCharacters = 2048;

// The nearest place at or before position where a piece ends or starts.
qsizetype boundaryBefore(QStringView text, qsizetype position)
{
    if (position < text.size() && text[position].isSpace()) {
        return position;
    }
    return pieceStart(text, position);
}

// How a block's text changed since its last check: old and new text differ only between their common beginning
// and their common end.
struct TextChange
{
    qsizetype prefix = 0; // the length of the common beginning
    qsizetype oldEnd = 0; // where the common end begins in the old text
    qsizetype newEnd = 0; // and in the new

    qsizetype delta() const { return newEnd - oldEnd; }
};

TextChange changeBetween(const QString& old, const QString& text)
{
    const qsizetype shorter = qMin(old.size(), text.size());
    qsizetype prefix = 0;
    while (prefix < shorter && old[prefix] == text[prefix]) {
        ++prefix;
    }
    qsizetype suffix = 0;
    while (suffix < shorter - prefix && old[old.size() - 1 - suffix] == text[text.size() - 1 - suffix]) {
        ++suffix;
    }
    return {prefix, old.size() - suffix, text.size() - suffix};
}

// The part of a block's new text to check again: the pieces the change touched, and the word left unchecked at the
// cursor last time (from waitingStart to waitingEnd in the old text, or none if negative) wherever it now lies.
// Empty when the text is the same.
std::pair<qsizetype, qsizetype> rangeToCheck(QStringView text, const TextChange& change, qsizetype waitingStart,
                                             qsizetype waitingEnd)
{
    qsizetype from = change.prefix;
    qsizetype to = change.newEnd;
    if (waitingStart >= 0) {
        qsizetype start = waitingStart;
        qsizetype end = waitingEnd;
        if (start >= change.oldEnd) {
            start += change.delta();
            end += change.delta();
        } else if (end > change.prefix) {
            start = from;
            end = to;
        }
        from = qMin(from, start);
        to = qMax(to, end);
    }
    if (from < to || change.delta() != 0) {
        return {pieceStart(text, from), pieceEnd(text, to)};
    }
    return {0, 0};
}

} // namespace

// What a block was last checked with: its text, the faults found in it and the word left unchecked at the cursor.
struct SpellHighlighter::BlockSpelling : QTextBlockUserData
{
    bool valid = false;
    int generation = -1;
    QString text;
    QList<WordSpan> faults; // in the order of the text
    // The words before this are checked with the word lists of generation; after it lie the faults of an earlier
    // check, or none, until the slices get there.
    qsizetype checkedTo = 0;
    qsizetype waitingStart = -1; // the word at the cursor, not yet checked
    qsizetype waitingEnd = -1;

    bool complete() const { return checkedTo >= text.size(); }
};

SpellHighlighter::SpellHighlighter(QPlainTextEdit* memo, SpellChecker& checker)
    : QSyntaxHighlighter(memo->document()), m_memo(memo), m_checker(checker), m_deferredBlock(memo->document()),
      m_checkAtOnce(checkedAtOnce), m_uncheckedFrom(memo->document())
{
    // Before anything is highlighted; the memo connects itself to the new layout when given its document again.
    QTextDocument* document = memo->document();
    if (!qobject_cast<MemoDocumentLayout*>(document->documentLayout())) {
        document->setDocumentLayout(new MemoDocumentLayout(document));
        memo->setDocument(document);
    }
    connect(memo, &QPlainTextEdit::cursorPositionChanged, this, &SpellHighlighter::cursorMoved);
    memo->installEventFilter(this);
    // Each change may check its first characters at once, whether this runs before or after it is highlighted.
    connect(document, &QTextDocument::contentsChange, this, [this] { m_checkAtOnce = checkedAtOnce; });
    m_slices.setSingleShot(true);
    m_slices.setInterval(0);
    connect(&m_slices, &QTimer::timeout, this, &SpellHighlighter::checkSlice);
    connect(&checker, &SpellChecker::loaded, this, [this] {
        if (m_pending) {
            m_slices.start();
        }
    });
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
        m_checkAtOnce = checkedAtOnce;
        rehighlight();
        checkVisibleBlocks();
    } else {
        m_slices.stop();
        m_pending = false;
        setDocument(nullptr);
    }
}

void SpellHighlighter::refresh()
{
    // Re-highlighting marks the document's contents as changed, which the memo would report as an edit.
    const QSignalBlocker blocker(m_memo);
    m_checkAtOnce = checkedAtOnce;
    rehighlight();
    checkVisibleBlocks();
}

void SpellHighlighter::highlightBlock(const QString& text)
{
    auto* data = static_cast<BlockSpelling*>(currentBlockUserData());
    if (!data) {
        data = new BlockSpelling;
        setCurrentBlockUserData(data);
    }
    const bool loading = m_checker.isLoading();
    if (!m_active || (!loading && !m_checker.isAvailable())) {
        data->valid = false;
        return;
    }
    const int generation = loading ? -1 : m_checker.generation();
    if (data->valid && data->generation != generation) {
        // The word lists changed: every word waits for its check again, its old underline shown meanwhile.
        data->generation = generation;
        data->checkedTo = 0;
    }
    if (data->valid) {
        data->faults = faultsAfterChange(*data, text, loading);
    } else {
        data->valid = true;
        data->generation = generation;
        data->text = text;
        data->checkedTo = 0;
        data->waitingStart = data->waitingEnd = -1;
        data->faults.clear();
    }
    checkOrLeaveRest(*data, loading);
    noteWaitingWord(*data);
    const QTextCharFormat format = misspeltFormat();
    for (const WordSpan& fault : std::as_const(data->faults)) {
        setFormat(int(fault.start), int(fault.length), format);
    }
}

// The block's faults once its text became text: those before and after the change are kept, moved along with the
// text, and the changed words are checked again. The block takes on the new text.
QList<WordSpan> SpellHighlighter::faultsAfterChange(BlockSpelling& spelling, const QString& text, bool loading)
{
    const TextChange change = changeBetween(spelling.text, text);
    const auto [from, to] = rangeToCheck(text, change, spelling.waitingStart, spelling.waitingEnd);
    QList<WordSpan> faults;
    QList<WordSpan> after;
    for (WordSpan fault : std::as_const(spelling.faults)) {
        if (fault.end() <= from) {
            faults << fault;
        } else if (fault.start >= to - change.delta()) {
            fault.start += change.delta();
            after << fault;
        }
    }
    // Where the checked part now ends: moved along with the text after the change, or at the change's end.
    qsizetype checkedTo = spelling.checkedTo;
    if (checkedTo > change.prefix) {
        checkedTo = checkedTo >= change.oldEnd ? checkedTo + change.delta() : to;
    }
    spelling.text = text;
    spelling.checkedTo = boundaryBefore(text, checkedTo);
    spelling.waitingStart = spelling.waitingEnd = -1;
    // The changed words are checked now, even beyond the checked part: they are what is being typed.
    if (!loading) {
        faults += faultsIn(spelling, currentBlock(), from, to);
    }
    faults += after;
    return faults;
}

// The current change checks what it may still check at once of the block; the rest waits for the slices.
void SpellHighlighter::checkOrLeaveRest(BlockSpelling& spelling, bool loading)
{
    if (spelling.complete()) {
        return;
    }
    if (!loading && m_checkAtOnce > 0) {
        const qsizetype checked = spelling.checkedTo;
        checkFurther(spelling, currentBlock(), m_checkAtOnce);
        m_checkAtOnce -= spelling.checkedTo - checked;
    }
    if (!spelling.complete()) {
        waitForCheck(currentBlock());
    }
}

// Keeps in mind whether a word of the block waits for the cursor to leave it.
void SpellHighlighter::noteWaitingWord(const BlockSpelling& spelling)
{
    if (spelling.waitingStart >= 0) {
        m_deferredBlock.setPosition(currentBlock().position());
        m_wordWaits = true;
    } else if (m_wordWaits && m_deferredBlock.block() == currentBlock()) {
        m_wordWaits = false;
    }
}

// The words of spelling's text in [from, to) that are wrong. The word at the cursor of a memo being typed in waits
// until the cursor leaves it.
QList<WordSpan> SpellHighlighter::faultsIn(BlockSpelling& spelling, const QTextBlock& block, qsizetype from,
                                           qsizetype to)
{
    qsizetype cursorAt = -1;
    if (m_deferring && m_memo->hasFocus()) {
        const QTextCursor cursor = m_memo->textCursor();
        if (cursor.block() == block) {
            cursorAt = cursor.position() - block.position();
        }
    }
    QList<WordSpan> faults;
    for (const WordSpan& word : wordsToCheck(spelling.text, from, to)) {
        if (cursorAt >= word.start && cursorAt <= word.end()) {
            spelling.waitingStart = word.start;
            spelling.waitingEnd = word.end();
            continue;
        }
        const QString written = spelling.text.sliced(word.start, word.length);
        if (!m_checker.isCorrect(written) &&
            !(word.followedByPeriod && m_checker.isCorrect(written + QLatin1Char('.')))) {
            faults << word;
        }
    }
    return faults;
}

// Checks about the next `characters` characters after the checked part, in place of the faults an earlier check
// left there.
void SpellHighlighter::checkFurther(BlockSpelling& spelling, const QTextBlock& block, qsizetype characters)
{
    const qsizetype from = spelling.checkedTo;
    const qsizetype to = pieceEnd(spelling.text, from + characters);
    const auto startsBefore = [](const WordSpan& fault, qsizetype position) { return fault.start < position; };
    const auto first = std::lower_bound(spelling.faults.cbegin(), spelling.faults.cend(), from, startsBefore);
    const auto last = std::lower_bound(first, spelling.faults.cend(), to, startsBefore);
    const qsizetype at = first - spelling.faults.cbegin();
    spelling.faults.remove(at, last - first);
    const QList<WordSpan> found = faultsIn(spelling, block, from, to);
    spelling.faults.insert(at, found.size(), WordSpan());
    std::copy(found.cbegin(), found.cend(), spelling.faults.begin() + at);
    spelling.checkedTo = to;
}

// The block is left to the slices.
void SpellHighlighter::waitForCheck(const QTextBlock& block)
{
    if (!m_pending || block.position() < m_uncheckedFrom.position()) {
        m_uncheckedFrom.setPosition(block.position());
    }
    m_pending = true;
    if (!m_checker.isLoading()) {
        m_slices.start();
    }
}

// The paragraphs in view come first: those of which nothing is checked yet are checked at once.
void SpellHighlighter::checkVisibleBlocks()
{
    if (!m_active || m_checker.isLoading() || !m_checker.isAvailable()) {
        return;
    }
    const int lines = m_memo->viewport()->height() / qMax(1, m_memo->fontMetrics().lineSpacing()) + 1;
    const int generation = m_checker.generation();
    QTextBlock block = m_memo->cursorForPosition(QPoint(0, 0)).block();
    for (int i = 0; i < lines && block.isValid(); ++i, block = block.next()) {
        auto* data = static_cast<BlockSpelling*>(block.userData());
        if (!data || !data->valid) {
            continue;
        }
        if (data->generation != generation) {
            data->generation = generation;
            data->checkedTo = 0;
        }
        if (data->checkedTo == 0 && !data->complete()) {
            checkFurther(*data, block, checkedAtOnce);
            highlightAgain(block);
        }
    }
}

void SpellHighlighter::checkSlice()
{
    if (!m_active || !m_pending || m_checker.isLoading()) {
        return; // the dictionary's arrival starts the slices again
    }
    if (!m_checker.isAvailable()) {
        m_pending = false;
        return;
    }
    QElapsedTimer clock;
    clock.start();
    checkVisibleBlocks();
    const int generation = m_checker.generation();
    QTextBlock block = m_uncheckedFrom.block();
    while (block.isValid() && !clock.hasExpired(sliceMilliseconds)) {
        auto* data = static_cast<BlockSpelling*>(block.userData());
        if (!data || !data->valid) {
            highlightAgain(block);
            data = static_cast<BlockSpelling*>(block.userData());
        }
        if (data && data->valid && data->generation != generation) {
            data->generation = generation;
            data->checkedTo = 0;
        }
        if (!data || !data->valid || data->complete()) {
            block = block.next();
            continue;
        }
        // A block is underlined anew only once its check is complete: laying out a long paragraph again after
        // every step would cost more than the check.
        checkFurther(*data, block, stepCharacters);
        if (data->complete()) {
            highlightAgain(block);
            block = block.next();
        }
    }
    if (block.isValid()) {
        m_uncheckedFrom.setPosition(block.position());
        m_slices.start();
    } else {
        m_pending = false;
    }
}

void SpellHighlighter::highlightAgain(const QTextBlock& block)
{
    // Re-highlighting marks the document's contents as changed, which the memo would report as an edit.
    const QSignalBlocker blocker(m_memo);
    rehighlightBlock(block);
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
