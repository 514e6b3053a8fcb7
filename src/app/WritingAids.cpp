#include "app/WritingAids.h"

#include "core/Settings.h"
#include "form/AnfrageNotebook.h"
#include "form/MemoEdit.h"
#include "form/MissingInputMarks.h"
#include "spell/DictionaryLocation.h"
#include "spell/SpellChecker.h"
#include "spell/SpellContextMenu.h"
#include "spell/SpellHighlighter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QTimer>

namespace {

const QString spellKey = QStringLiteral("Extras/RechtschreibungPruefen");
const QString markKey = QStringLiteral("Extras/FehlendeAngabenMarkieren");

std::shared_ptr<SpellChecker>& sharedCheckerSlot()
{
    static std::shared_ptr<SpellChecker> checker;
    return checker;
}

// Loading the dictionaries takes most of a second: every window of the program shares one checker, as long as the
// dictionaries and the word list stay where they were. It goes with the application, while the application's
// objects are still there, not at the very end of the program.
std::shared_ptr<SpellChecker> sharedChecker()
{
    std::shared_ptr<SpellChecker>& checker = sharedCheckerSlot();
    const QString base = dictionaryBasePath();
    const QStringList supplements = supplementDictionaryPaths();
    const QString personal = personalWordListPath();
    if (!checker || checker->dictionaryBase() != base || checker->supplements() != supplements ||
        checker->personalListPath() != personal) {
        if (!checker) {
            qAddPostRoutine([] { sharedCheckerSlot().reset(); });
        }
        checker = std::make_shared<SpellChecker>(base, personal, supplements);
    }
    return checker;
}

} // namespace

WritingAids::WritingAids(AnfrageNotebook& notebook, const RequiredFieldLists& lists,
                         std::function<void(const QString&)> reportError, QObject* parent)
    : QObject(parent), m_checker(sharedChecker()), m_marks(new MissingInputMarks(notebook, lists, this)),
      m_reportError(std::move(reportError))
{
    const QSettings settings = lumoraSettings();
    m_spellChecking = settings.value(spellKey, true).toBool();
    m_marking = settings.value(markKey, true).toBool();
    m_marks->setActive(m_marking);
    if (m_spellChecking) {
        // Before the memos are highlighted, so that neither the window nor the first word typed waits for the
        // dictionaries and the personal word list, which may take seconds; they load once the window is painted.
        m_checker->loadLater();
        notebook.installEventFilter(this);
    }

    for (const FieldDef& entry : fieldDefs()) {
        MemoEdit* memo = entry.kind == FieldKind::Memo ? notebook.memo(entry.field) : nullptr;
        if (!memo) {
            continue;
        }
        auto* highlighter = new SpellHighlighter(memo, *m_checker);
        highlighter->setActive(m_spellChecking);
        m_highlighters << highlighter;
        connect(memo, &MemoEdit::contextMenuAboutToShow, this, [this, memo](QMenu* menu, const QPoint& pos) {
            if (m_spellChecking) {
                addSpellingActions(menu, memo, pos, *m_checker, m_reportError);
            }
        });
    }
    connect(m_checker.get(), &SpellChecker::wordsChanged, this, [this] {
        for (SpellHighlighter* highlighter : std::as_const(m_highlighters)) {
            highlighter->refresh();
        }
    });
}

WritingAids::~WritingAids() = default;

// Loading the dictionaries takes as much CPU as building the window: they wait until the window has been painted,
// so that it comes up as fast as without them.
bool WritingAids::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        watched->removeEventFilter(this);
        // After the painted window has been put on the screen, which follows the painting of its widgets.
        QTimer::singleShot(0, this, [this] {
            if (m_spellChecking) {
                m_checker->loadInBackground();
            }
        });
    }
    return QObject::eventFilter(watched, event);
}

QMenu* WritingAids::createMenu(QWidget* parent)
{
    auto* menu = new QMenu(QStringLiteral("&Extras"), parent);
    menu->setObjectName(QStringLiteral("Extras1"));
    m_spellAction = menu->addAction(QStringLiteral("&Rechtschreibung prüfen"));
    m_spellAction->setObjectName(QStringLiteral("Rechtschreibungprfen1"));
    m_spellAction->setCheckable(true);
    m_spellAction->setChecked(m_spellChecking);
    connect(m_spellAction, &QAction::toggled, this, &WritingAids::setSpellChecking);
    m_markAction = menu->addAction(QStringLiteral("&Fehlende Angaben markieren"));
    m_markAction->setObjectName(QStringLiteral("FehlendeAngabenmarkieren1"));
    m_markAction->setCheckable(true);
    m_markAction->setChecked(m_marking);
    connect(m_markAction, &QAction::toggled, this, &WritingAids::setMarking);
    return menu;
}

void WritingAids::setSpellChecking(bool on)
{
    if (on == m_spellChecking) {
        return;
    }
    m_spellChecking = on;
    lumoraSettings().setValue(spellKey, on);
    if (m_spellAction) {
        m_spellAction->setChecked(on);
    }
    if (on) {
        m_checker->loadInBackground();
    }
    for (SpellHighlighter* highlighter : std::as_const(m_highlighters)) {
        highlighter->setActive(on);
    }
}

void WritingAids::setMarking(bool on)
{
    if (on == m_marking) {
        return;
    }
    m_marking = on;
    lumoraSettings().setValue(markKey, on);
    if (m_markAction) {
        m_markAction->setChecked(on);
    }
    m_marks->setActive(on);
}
