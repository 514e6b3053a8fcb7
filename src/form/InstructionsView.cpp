#include "form/InstructionsView.h"

#include "form/PasteGuard.h"

InstructionsView::InstructionsView(QWidget* parent) : QTextEdit(parent)
{
    setObjectName(QStringLiteral("RichEdit1"));
    setLineWrapMode(QTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Tab and Shift+Tab move on, as in the fields; the instructions have no use for a tab character.
    setTabChangesFocus(true);
}

void InstructionsView::insertFromMimeData(const QMimeData* source)
{
    if (hasPasteableData(source)) {
        QTextEdit::insertFromMimeData(source);
    }
}
