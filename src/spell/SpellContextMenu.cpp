/*
 * Finds the misspelt word under a click and builds the menu entries that act on it. The click
 * becomes an offset within its paragraph, the scanner's spans around it are tried, and the checker
 * judges the one that is hit. The entries run later, when chosen, so they carry copies of the word
 * and its place.
 */
#include "spell/SpellContextMenu.h"

#include "spell/SpellChecker.h"
#include "spell/WordScanner.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>

namespace {

struct WordAt
{
    int position; // in the document
    WordSpan span;
    QString text;
};

std::optional<WordAt> misspeltWordAt(QPlainTextEdit* memo, const QPoint& pos, SpellChecker& checker)
{
    const QTextCursor cursor = memo->cursorForPosition(pos);
    const QTextBlock block = cursor.block();
    const QString text = block.text();
    const qsizetype at = cursor.position() - block.position();
    // Scanning only the piece around the click keeps the cost low in a very long paragraph.
    for (const WordSpan& span : wordsToCheck(text, pieceStart(text, at), pieceEnd(text, at))) {
        // Both ends count as inside, since a click on the right half of the last letter puts the
        // cursor behind it.
        if (at < span.start || at > span.end()) {
            continue;
        }
        const QString word = text.sliced(span.start, span.length);
        // The second look-up accepts words listed only with their period, by the same rule as the
        // highlighter, so that menu and underlines agree.
        if (checker.isCorrect(word) || (span.followedByPeriod && checker.isCorrect(word + QLatin1Char('.')))) {
            return std::nullopt;
        }
        // A block at 120 with a span starting at 7 gives document position 127.
        return WordAt{block.position() + int(span.start), span, word};
    }
    return std::nullopt;
}

} // namespace

void addSpellingActions(QMenu* menu, QPlainTextEdit* memo, const QPoint& pos, SpellChecker& checker,
                        const std::function<void(const QString&)>& reportError)
{
    // Nothing is underlined while the dictionary loads, and the menu must not wait for it.
    if (checker.isLoading() || !checker.isAvailable()) {
        return;
    }
    const std::optional<WordAt> found = misspeltWordAt(memo, pos, checker);
    if (!found) {
        return;
    }
    // Taken before anything is inserted: each entry goes in front of this same action, which keeps
    // them in the order of the calls. In an empty menu it is null, and Qt then appends.
    QAction* first = menu->actions().value(0);
    const auto insert = [menu, first](const QString& text) {
        auto* action = new QAction(text, menu);
        menu->insertAction(first, action);
        return action;
    };

    const WordAt word = *found;
    const bool editable = !memo->isReadOnly() && memo->isEnabled();
    for (const QString& suggestion : checker.suggestions(word.text, 5)) {
        QAction* action = insert(suggestion);
        action->setEnabled(editable);
        QFont font = action->font();
        font.setBold(true);
        action->setFont(font);
        QObject::connect(action, &QAction::triggered, memo, [memo, word, suggestion] {
            QTextCursor cursor(memo->document());
            cursor.setPosition(word.position);
            // If the text has become too short, Qt leaves the cursor where it is, and the
            // comparison below fails.
            cursor.setPosition(word.position + int(word.span.length), QTextCursor::KeepAnchor);
            // Only if the word is still there: the text may have changed while the menu was open.
            if (cursor.selectedText() == word.text) {
                cursor.insertText(suggestion);
            }
        });
    }
    QObject::connect(insert(QStringLiteral("Ignorieren")), &QAction::triggered, &checker,
                     [&checker, text = word.text] { checker.ignore(text); });
    QObject::connect(insert(QStringLiteral("Zum Wörterbuch hinzufügen")), &QAction::triggered, &checker,
                     [&checker, text = word.text, reportError] {
                         if (const std::optional<QString> error = checker.addToPersonalList(text)) {
                             // Calling an empty std::function would throw.
                             if (reportError) {
                                 reportError(*error);
                             }
                         }
                     });
    menu->insertSeparator(first);
}
