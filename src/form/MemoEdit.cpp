#include "form/MemoEdit.h"

#include "form/PasteGuard.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {

// From this length on a paragraph's layout is worth keeping: itemizing it anew takes milliseconds.
constexpr int longParagraph = 16 * 1024;

} // namespace

MemoEdit::MemoEdit(QWidget* parent) : QPlainTextEdit(parent), m_keptParagraph(document())
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(true);
    m_color = palette().color(QPalette::Active, QPalette::Base);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &MemoEdit::keepCursorParagraphLaidOut);
}

// A paragraph's layout forgets how its text divides into runs of script and format once drawn, and works it out
// again from the paragraph's first character the next time: a cursor blink, which draws the paragraph with the
// cursor, so costs a third of a core in a one-line memo of a megabyte. That paragraph keeps its layout; it took the
// memory while being laid out anyway, and lets it go when the cursor leaves it.
void MemoEdit::keepCursorParagraphLaidOut()
{
    const QTextBlock block = textCursor().block();
    const QTextBlock kept = m_keptParagraph.block();
    if (kept.isValid() && kept != block && kept.layout()->cacheEnabled()) {
        kept.layout()->setCacheEnabled(false);
    }
    block.layout()->setCacheEnabled(block.length() > longParagraph);
    m_keptParagraph.setPosition(block.position());
}

// The style draws a focus frame round a line edit but not round a text area: the memo with the focus gets the line
// edit's, so that the eye finds the cursor on every sheet alike.
bool MemoEdit::event(QEvent* event)
{
    const bool handled = QPlainTextEdit::event(event);
    if (event->type() == QEvent::Paint && hasFocus()) {
        QPainter painter(this);
        QStyleOptionFrame frame;
        frame.initFrom(this);
        frame.rect = rect();
        frame.state |= QStyle::State_HasFocus;
        frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, this);
        style()->drawPrimitive(QStyle::PE_FrameLineEdit, &frame, &painter, this);
    }
    return handled;
}

QString MemoEdit::text() const
{
    // Enter ends a paragraph, Shift+Enter inserts a line separator: both are line breaks the user typed. One pass
    // of our own: two QString::replace calls are faster up to a megabyte but twice as slow for a memo of ten
    // (bench_file, BM_MemoTextOut), and saving the largest memos must not get slower.
    const QString raw = document()->toRawText();
    QString text(raw.size() + raw.count(QChar::ParagraphSeparator) + raw.count(QChar::LineSeparator),
                 Qt::Uninitialized);
    QChar* out = text.data();
    for (const QChar c : raw) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) {
            *out++ = QLatin1Char('\r');
            *out++ = QLatin1Char('\n');
        } else {
            *out++ = c;
        }
    }
    return text;
}

void MemoEdit::setText(const QString& text)
{
    // CR LF, lone CR and lone LF each become one LF, which setPlainText turns into a paragraph. One pass over the
    // text: QString::replace needs two and is slower for memos of every size (bench_file, BM_MemoTextInUnchanged).
    QString lines(text.size(), Qt::Uninitialized);
    QChar* out = lines.data();
    const QChar* end = text.constData() + text.size();
    for (const QChar* in = text.constData(); in != end; ++in) {
        if (*in == QLatin1Char('\r')) {
            *out++ = QLatin1Char('\n');
            if (in + 1 != end && in[1] == QLatin1Char('\n')) {
                ++in;
            }
        } else {
            *out++ = *in;
        }
    }
    lines.truncate(out - lines.constData());

    QString current = document()->toRawText();
    for (QChar& c : current) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) {
            c = QLatin1Char('\n');
        }
    }
    if (current != lines) {
        setPlainText(lines);
    }
}

void MemoEdit::setColor(const QColor& color)
{
    m_color = color;
    QPalette pal = palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Base, color);
    }
    setPalette(pal);
}

void MemoEdit::insertFromMimeData(const QMimeData* source)
{
    if (hasPasteableData(source)) {
        QPlainTextEdit::insertFromMimeData(source);
    }
}

void MemoEdit::contextMenuEvent(QContextMenuEvent* event)
{
    // As QPlainTextEdit does it, with a moment for others to add their entries.
    QMenu* menu = createStandardContextMenu(event->pos());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    emit contextMenuAboutToShow(menu, event->pos());
    menu->popup(event->globalPos());
}
