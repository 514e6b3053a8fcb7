#include "form/MemoEdit.h"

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
    // Enter ends a paragraph, Shift+Enter inserts a line separator: both are line breaks the user typed.
    QString raw = document()->toRawText();
    raw.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    raw.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    return raw;
}

void MemoEdit::setText(const QString& text)
{
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QString current = this->text();
    current.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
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
