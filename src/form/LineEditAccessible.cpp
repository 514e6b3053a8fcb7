#include "form/LineEditAccessible.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTextBoundaryFinder>
#include <QValidator>

#include <algorithm>
#include <optional>

namespace {

bool isItemBoundary(const QTextBoundaryFinder& finder)
{
    return finder.boundaryReasons() & (QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem);
}

// Reading by character, word or sentence walks the boundaries of that kind; a line edit's one line, a paragraph
// and anything else is the whole text.
std::optional<QTextBoundaryFinder::BoundaryType> finderType(QAccessible::TextBoundaryType boundary)
{
    switch (boundary) {
    case QAccessible::CharBoundary:
        return QTextBoundaryFinder::Grapheme;
    case QAccessible::WordBoundary:
        return QTextBoundaryFinder::Word;
    case QAccessible::SentenceBoundary:
        return QTextBoundaryFinder::Sentence;
    default:
        return std::nullopt;
    }
}

// The last start or end of an item at or before position (0 at the latest). The finder answers -1 once it has
// run off the text; that ends the walk instead of being taken for a position.
int itemStartAtOrBefore(QTextBoundaryFinder& finder, int position)
{
    finder.setPosition(position);
    while (finder.position() > 0 && !(finder.isAtBoundary() && isItemBoundary(finder))) {
        if (finder.toPreviousBoundary() < 0) {
            return 0;
        }
    }
    return int(std::max<qsizetype>(finder.position(), 0));
}

// The first start or end of an item after position, or the length of the text.
int itemEndAfter(QTextBoundaryFinder& finder, int position, int length)
{
    finder.setPosition(position);
    for (;;) {
        const int next = int(finder.toNextBoundary());
        if (next < 0 || next >= length) {
            return length;
        }
        if (isItemBoundary(finder)) {
            return next;
        }
    }
}

int clampedOffset(const QString& text, int offset)
{
    return offset == -1 ? int(text.size()) : std::clamp(offset, 0, int(text.size()));
}

} // namespace

TextItem textItemAt(const QString& text, int offset, QAccessible::TextBoundaryType boundary)
{
    const int length = int(text.size());
    offset = clampedOffset(text, offset);
    const auto type = finderType(boundary);
    if (!type) {
        return {0, length};
    }
    // Past the last character there is no character, word or sentence: the caret stands behind them.
    if (offset == length) {
        return {length, length};
    }
    QTextBoundaryFinder finder(*type, text);
    const int start = itemStartAtOrBefore(finder, offset);
    return {start, itemEndAfter(finder, offset, length)};
}

TextItem textItemBefore(const QString& text, int offset, QAccessible::TextBoundaryType boundary)
{
    const int length = int(text.size());
    offset = clampedOffset(text, offset);
    const auto type = finderType(boundary);
    if (!type) {
        return {0, 0};
    }
    QTextBoundaryFinder finder(*type, text);
    const int end = offset == length ? length : itemStartAtOrBefore(finder, offset);
    if (end == 0) {
        return {0, 0};
    }
    return {itemStartAtOrBefore(finder, end - 1), end};
}

TextItem textItemAfter(const QString& text, int offset, QAccessible::TextBoundaryType boundary)
{
    const int length = int(text.size());
    offset = clampedOffset(text, offset);
    const auto type = finderType(boundary);
    if (!type || offset == length) {
        return {length, length};
    }
    QTextBoundaryFinder finder(*type, text);
    const int start = itemEndAfter(finder, offset, length);
    if (start == length) {
        return {length, length};
    }
    return {start, itemEndAfter(finder, start, length)};
}

namespace {

class LineEditAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface
{
public:
    explicit LineEditAccessible(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText)
    {
        addControllingSignal(QStringLiteral("textChanged(QString)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        if (type == QAccessible::EditableTextInterface) {
            return static_cast<QAccessibleEditableTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override
    {
        QString result = type == QAccessible::Value ? edit()->displayText() : QString();
        if (result.isEmpty()) {
            result = QAccessibleWidget::text(type);
        }
        if (result.isEmpty() && type == QAccessible::Description) {
            result = edit()->placeholderText();
        }
        return result;
    }

    void setText(QAccessible::Text type, const QString& text) override
    {
        if (type != QAccessible::Value) {
            QAccessibleWidget::setText(type, text);
            return;
        }
        if (!mayEdit()) {
            return;
        }
        QString accepted = text;
        int position = 0;
        if (edit()->validator() && edit()->validator()->validate(accepted, position) != QValidator::Acceptable) {
            return;
        }
        edit()->setText(accepted);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.readOnly = edit()->isReadOnly();
        state.passwordEdit = edit()->echoMode() != QLineEdit::Normal;
        state.selectableText = true;
        return state;
    }

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex == 0 && edit()->hasSelectedText()) {
            *startOffset = edit()->selectionStart();
            *endOffset = edit()->selectionEnd();
        }
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0) {
            edit()->deselect();
        }
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0) {
            edit()->setSelection(startOffset, endOffset - startOffset);
        }
    }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }

    QString text(int startOffset, int endOffset) const override
    {
        if (startOffset > endOffset) {
            return {};
        }
        return edit()->displayText().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(edit()->displayText().size()); }

    QRect characterRect(int offset) const override
    {
        const QString shown = edit()->displayText();
        if (offset < 0 || offset >= shown.size()) {
            return {};
        }
        // The caret's place is known to the line edit; the character's follows from the widths in between.
        const QRect caret = edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const QFontMetrics metrics(edit()->font());
        const int caretAt = edit()->cursorPosition();
        const int x =
            caret.x() + metrics.horizontalAdvance(shown.left(offset)) - metrics.horizontalAdvance(shown.left(caretAt));
        QRect rect(x, caret.y(), metrics.horizontalAdvance(shown.mid(offset, 1)), metrics.height());
        rect.moveTo(edit()->mapToGlobal(rect.topLeft()));
        return rect;
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        edit()->setCursorPosition(endIndex);
        edit()->setCursorPosition(startIndex);
    }

    // A line edit has no formatting: its whole text is one run.
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        Q_UNUSED(offset);
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const override
    {
        return answer(textItemBefore(edit()->displayText(), fromCaret(offset), boundaryType), startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                            int* endOffset) const override
    {
        return answer(textItemAfter(edit()->displayText(), fromCaret(offset), boundaryType), startOffset, endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override
    {
        return answer(textItemAt(edit()->displayText(), fromCaret(offset), boundaryType), startOffset, endOffset);
    }

    // QAccessibleEditableTextInterface: edits go through the line edit's own editing, so that they can be undone
    // and a read-only or disabled field stays as it is.
    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        if (!mayEdit() || startOffset > endOffset) {
            return;
        }
        edit()->setSelection(startOffset, endOffset - startOffset);
        edit()->insert(text);
    }

private:
    QLineEdit* edit() const { return static_cast<QLineEdit*>(widget()); }
    bool mayEdit() const { return edit()->isEnabled() && !edit()->isReadOnly(); }
    // -2 stands for the caret, by the convention of assistive tools.
    int fromCaret(int offset) const { return offset == -2 ? edit()->cursorPosition() : offset; }

    QString answer(TextItem item, int* startOffset, int* endOffset) const
    {
        *startOffset = item.start;
        *endOffset = item.end;
        return text(item.start, item.end);
    }
};

} // namespace

QAccessibleInterface* lineEditAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("QLineEdit")) {
        if (auto* edit = qobject_cast<QLineEdit*>(object)) {
            return new LineEditAccessible(edit);
        }
    }
    return nullptr;
}

void installLineEditAccessible()
{
    static const bool installed = [] {
        QAccessible::installFactory(&lineEditAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}
