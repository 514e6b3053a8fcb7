#include "form/PatientDataMarks.h"

#include "form/AnfrageNotebook.h"
#include "form/MemoEdit.h"
#include "inquiry/Inquiry.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QHash>
#include <QHelpEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolTip>

namespace {

// How far beyond the text in view a long paragraph is checked, so that a name or a date cut by the edge of the view
// is seen whole.
constexpr int margin = 300;
constexpr int cacheLimit = 4000;

// The part of a paragraph's text from first to last, widened by the margin to the blanks beyond: [from, to).
std::pair<qsizetype, qsizetype> sliceAround(const QString& text, qsizetype first, qsizetype last)
{
    qsizetype from = qMax<qsizetype>(0, first - margin);
    qsizetype to = qMin<qsizetype>(text.size(), last + margin);
    if (from > 0) {
        const qsizetype blank = text.lastIndexOf(u' ', from);
        from = blank < 0 ? 0 : blank + 1;
    }
    if (to < text.size()) {
        const qsizetype blank = text.indexOf(u' ', to);
        to = blank < 0 ? text.size() : blank;
    }
    return {from, qMax(from, to)};
}

} // namespace

namespace {

QList<MemoEdit*> freeTextMemos(const AnfrageNotebook& notebook)
{
    QList<MemoEdit*> memos;
    for (const Field field : privacyFields()) {
        if (MemoEdit* memo = notebook.memo(field)) {
            memos << memo;
        }
    }
    return memos;
}

} // namespace

PatientDataMarks::PatientDataMarks(AnfrageNotebook& notebook, QObject* parent)
    : PatientDataMarks(
          freeTextMemos(notebook), [&notebook]() -> const Inquiry& { return notebook.inquiry(); }, parent)
{
    // The sender's own data may change what counts: the name typed on sheet 1 is no patient's.
    connect(&notebook, &AnfrageNotebook::anfrageChanged, this, [this] {
        for (MemoEdit* memo : std::as_const(m_memos)) {
            if (memo->isVisible()) {
                update(memo);
            }
        }
    });
}

PatientDataMarks::PatientDataMarks(const QList<MemoEdit*>& memos, std::function<const Inquiry&()> inquiry,
                                   QObject* parent)
    : QObject(parent), m_inquiry(std::move(inquiry)), m_memos(memos)
{
    for (MemoEdit* memo : memos) {
        connect(memo, &QPlainTextEdit::textChanged, this, [this, memo] { update(memo); });
        connect(memo->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, memo] { update(memo); });
        connect(memo->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this, memo] { update(memo); });
        connect(memo, &MemoEdit::contextMenuAboutToShow, this,
                [this, memo](QMenu* menu, const QPoint& pos) { addMenuEntry(memo, menu, pos); });
        memo->viewport()->installEventFilter(this);
        update(memo);
    }
}

QTextCharFormat PatientDataMarks::markFormat()
{
    QTextCharFormat format;
    format.setUnderlineStyle(QTextCharFormat::DashUnderline);
    format.setUnderlineColor(QColor(0x7b, 0x3f, 0xbf));
    format.setBackground(QColor(0xee, 0xe4, 0xfb));
    return format;
}

QString PatientDataMarks::toolTip(const TextFinding& finding)
{
    return QStringLiteral("%1 – vielleicht Patientendaten\nVorschlag: %2\n%3")
        .arg(privacyCategoryCaption(finding.category), finding.suggestion, finding.explanation);
}

QList<PrivacyFinding> PatientDataMarks::findings() const
{
    QList<PrivacyFinding> result = findPatientData(m_inquiry());
    result.removeIf([this](const PrivacyFinding& finding) { return m_ignored.contains(finding.text); });
    return result;
}

PrivacyScanner PatientDataMarks::currentScanner() const
{
    SenderData sender = SenderData::of(m_inquiry());
    const QString key = QStringList{sender.firstName, sender.lastName, sender.street, sender.postcode,
                                    sender.town,      sender.phone,    sender.fax,    sender.email}
                            .join(QChar(0x1f));
    // What was found before was found for another sender.
    if (key != m_cacheSender) {
        m_cache.clear();
        m_cacheSender = key;
    }
    return PrivacyScanner(std::move(sender));
}

QList<TextFinding> PatientDataMarks::scanBlockSlice(const PrivacyScanner& scanner, const QString& text) const
{
    const auto cached = m_cache.constFind(text);
    if (cached != m_cache.cend()) {
        return *cached;
    }
    if (m_cache.size() > cacheLimit) {
        m_cache.clear();
    }
    return *m_cache.insert(text, scanner.scan(text));
}

void PatientDataMarks::update(MemoEdit* memo)
{
    QList<QTextEdit::ExtraSelection> selections;
    QList<std::pair<int, int>> places;
    QTextDocument* document = memo->document();
    const QRect view = memo->viewport()->rect();
    const int first = memo->cursorForPosition(view.topLeft()).position();
    const int last = memo->cursorForPosition(view.bottomRight()).position();
    const PrivacyScanner scanner = currentScanner();
    for (QTextBlock block = document->findBlock(first); block.isValid() && block.position() <= last;
         block = block.next()) {
        const QString text = block.text();
        // A long paragraph is checked only around the text in view, from a blank to a blank.
        const auto [from, to] = sliceAround(text, first - block.position(), last - block.position());
        if (to <= from) {
            continue;
        }
        const QString slice = text.mid(from, to - from);
        for (const TextFinding& finding : scanBlockSlice(scanner, slice)) {
            if (m_ignored.contains(finding.text)) {
                continue;
            }
            QTextEdit::ExtraSelection selection;
            selection.cursor = QTextCursor(document);
            selection.cursor.setPosition(block.position() + int(from + finding.position));
            selection.cursor.setPosition(block.position() + int(from + finding.position + finding.size),
                                         QTextCursor::KeepAnchor);
            selection.format = markFormat();
            selections << selection;
            places << std::pair(selection.cursor.anchor(), selection.cursor.position());
        }
    }
    // Setting the marks repaints the memo: only when they changed.
    QList<std::pair<int, int>>& shown = m_shown[memo];
    if (places != shown || memo->extraSelections().size() != selections.size()) {
        shown = places;
        memo->setExtraSelections(selections);
    }
}

std::optional<TextFinding> PatientDataMarks::findingAt(MemoEdit* memo, int position) const
{
    const QTextBlock block = memo->document()->findBlock(position);
    if (!block.isValid()) {
        return std::nullopt;
    }
    const PrivacyScanner scanner = currentScanner();
    const QString text = block.text();
    const auto [from, to] = sliceAround(text, position - block.position(), position - block.position());
    const qsizetype inSlice = position - block.position() - from;
    for (const TextFinding& finding : scanBlockSlice(scanner, text.mid(from, to - from))) {
        if (finding.position <= inSlice && inSlice < finding.position + finding.size &&
            !m_ignored.contains(finding.text)) {
            return finding;
        }
    }
    return std::nullopt;
}

void PatientDataMarks::ignore(const QString& text)
{
    m_ignored.insert(text);
    for (MemoEdit* memo : std::as_const(m_memos)) {
        update(memo);
    }
}

void PatientDataMarks::addMenuEntry(MemoEdit* memo, QMenu* menu, const QPoint& pos)
{
    const std::optional<TextFinding> finding = findingAt(memo, memo->cursorForPosition(pos).position());
    if (!finding) {
        return;
    }
    auto* action = new QAction(QStringLiteral("Kein Patientendatum"), menu);
    action->setObjectName(QStringLiteral("KeinPatientendatum"));
    action->setToolTip(toolTip(*finding));
    const QString text = finding->text;
    connect(action, &QAction::triggered, this, [this, text] { ignore(text); });
    QAction* before = menu->actions().isEmpty() ? nullptr : menu->actions().first();
    menu->insertAction(before, action);
    if (before && !before->isSeparator()) {
        menu->insertSeparator(before);
    }
}

bool PatientDataMarks::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ToolTip || event->type() == QEvent::Resize || event->type() == QEvent::Show) {
        for (MemoEdit* memo : std::as_const(m_memos)) {
            if (memo->viewport() != watched) {
                continue;
            }
            if (event->type() != QEvent::ToolTip) {
                update(memo);
                break;
            }
            auto* help = static_cast<QHelpEvent*>(event);
            const std::optional<TextFinding> finding = findingAt(memo, memo->cursorForPosition(help->pos()).position());
            if (finding) {
                QToolTip::showText(help->globalPos(), toolTip(*finding), memo->viewport());
                return true;
            }
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
