#pragma once

#include <QList>
#include <QObject>

#include <functional>
#include <memory>

class AnfrageNotebook;
class MissingInputMarks;
class QAction;
class QMenu;
class QWidget;
class SpellChecker;
class SpellHighlighter;
struct RequiredFieldLists;

// The writing aids of the menu "Extras": spell checking of every memo, with suggestions in its context menu, and
// the marks of what is still missing. Both are on unless the user turned them off; the choice is kept in the
// settings across starts. Neither changes what is saved, printed or checked. The dictionaries load on a thread of
// their own once the notebook has first been painted; until then and meanwhile the memos wait for their check.
class WritingAids : public QObject
{
    Q_OBJECT

public:
    // reportError shows a message to the user (the personal word list could not be written).
    WritingAids(AnfrageNotebook& notebook, const RequiredFieldLists& lists,
                std::function<void(const QString&)> reportError, QObject* parent = nullptr);
    ~WritingAids() override;

    // The menu "&Extras" with its two checkable items.
    QMenu* createMenu(QWidget* parent);

    void setSpellChecking(bool on);
    void setMarking(bool on);

    SpellChecker& spellChecker() { return *m_checker; }
    MissingInputMarks& marks() { return *m_marks; }
    const QList<SpellHighlighter*>& highlighters() const { return m_highlighters; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::shared_ptr<SpellChecker> m_checker;
    QList<SpellHighlighter*> m_highlighters;
    MissingInputMarks* m_marks;
    std::function<void(const QString&)> m_reportError;
    bool m_spellChecking = true;
    bool m_marking = true;
    QAction* m_spellAction = nullptr;
    QAction* m_markAction = nullptr;
};
