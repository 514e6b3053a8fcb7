#include "form/MemoEdit.h"

#include "form/PasteGuard.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPalette>
#include <QTextDocument>

MemoEdit::MemoEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(true);
    m_color = palette().color(QPalette::Active, QPalette::Base);
}

QString MemoEdit::text() const
{
    // Enter ends a paragraph, Shift+Enter inserts a line separator: both are line breaks the user typed. Qt's
    // replace is faster than a pass of our own for memos up to a megabyte (bench_file, BM_MemoTextOut).
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    return text;
}

void MemoEdit::setText(const QString& text)
{
    // CR LF, lone CR and lone LF each become one LF, which setPlainText turns into a paragraph. One pass over the
    // text: QString::replace needs two and is slower for memos of every size.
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
