#pragma once

#include "spell/WordScanner.h"

#include <QSyntaxHighlighter>
#include <QTextCursor>
#include <QTimer>

class QPlainTextEdit;
class SpellChecker;

// Underlines the misspelt words of a memo with the style's spell-check underline, in red. A keystroke re-checks
// only the words of the blank-separated pieces it touched: each block keeps the text it was last checked with and
// its faults, and the rest of the block's faults are moved along. The word being typed is checked once the cursor
// leaves it or the memo loses the focus, so that a half-typed word is not underlined.
// The underlines are formats of the layout only: the memo's text, and so what is saved and printed, stays as it is.
// A memo of megabytes takes seconds to check, so a change or a refresh checks at once only its first few thousand
// characters and the paragraphs in view; the rest is checked in short slices from a timer, between which the window
// goes on answering, and each paragraph is underlined when its check is complete. A block keeps the faults of its
// last check meanwhile. While the checker loads its dictionary on a thread of its own, nothing is checked; the
// slices start once it is there.
class SpellHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    SpellHighlighter(QPlainTextEdit* memo, SpellChecker& checker);

    bool isActive() const { return m_active; }
    // Off removes every underline; on checks the whole memo again.
    void setActive(bool active);

    // Highlights every block again (after the word lists changed), without reporting a change of the memo's text.
    void refresh();

    // Some text waits for its check in the slices to come (or for the dictionary).
    bool checksPending() const { return m_pending; }

    // The format of a misspelt word.
    static QTextCharFormat misspeltFormat();

protected:
    void highlightBlock(const QString& text) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct BlockSpelling;
    void cursorMoved();
    void checkDeferredWord();
    QList<WordSpan> faultsAfterChange(BlockSpelling& spelling, const QString& text, bool loading);
    void checkOrLeaveRest(BlockSpelling& spelling, bool loading);
    void noteWaitingWord(const BlockSpelling& spelling);
    QList<WordSpan> faultsIn(BlockSpelling& spelling, const QTextBlock& block, qsizetype from, qsizetype to);
    void checkFurther(BlockSpelling& spelling, const QTextBlock& block, qsizetype characters);
    void waitForCheck(const QTextBlock& block);
    void checkVisibleBlocks();
    void checkSlice();
    void highlightAgain(const QTextBlock& block);

    QPlainTextEdit* m_memo;
    SpellChecker& m_checker;
    bool m_active = true;
    bool m_deferring = true;
    // In the block whose word at the cursor waits, while one waits. One cursor for the highlighter's life, moved and
    // never replaced: a document that clears itself sets its cursors aside and highlights its new first block
    // meanwhile, so a cursor freed then would be taken back, freed, into the document's list.
    QTextCursor m_deferredBlock;
    bool m_wordWaits = false;
    // Characters that may still be checked at once in the current change; the rest is left to the slices.
    qsizetype m_checkAtOnce = 0;
    // The first block that may wait for its check; one cursor for the highlighter's life, as above.
    QTextCursor m_uncheckedFrom;
    bool m_pending = false;
    QTimer m_slices;
};
