#pragma once

#include <QPoint>

#include <functional>

class QMenu;
class QPlainTextEdit;
class QString;
class SpellChecker;

// Puts at the top of a memo's context menu, for a misspelt word at pos (viewport coordinates): up to five
// suggestions, which replace the word as one step that can be undone, "Ignorieren" (for this session) and
// "Zum Wörterbuch hinzufügen", then a separator. Adds nothing over a known word, a blank or without a dictionary.
// reportError gets the message when the personal word list cannot be written.
void addSpellingActions(QMenu* menu, QPlainTextEdit* memo, const QPoint& pos, SpellChecker& checker,
                        const std::function<void(const QString&)>& reportError);
