#include "app/RecoveryValues.h"

#include "form/AnfrageNotebook.h"
#include "form/FieldAccess.h"
#include "form/MemoEdit.h"

#include <QTextDocument>

RecoveryValues::RecoveryValues(const AnfrageNotebook& notebook, QObject* parent) : QObject(parent), m_notebook(notebook)
{
    for (int sheet = 1; sheet < notebook.count(); ++sheet) {
        for (QWidget* field : notebook.sheetFields(sheet)) {
            if (fieldKindOf(field) == FieldKind::Memo) {
                // Every change of the text goes through the document; so do some changes of its formats, which only
                // cost a text taken again.
                connect(static_cast<MemoEdit*>(field)->document(), &QTextDocument::contentsChanged, this,
                        [this, field] { m_memoTexts.remove(field); });
            }
        }
    }
}

InquiryValues RecoveryValues::take()
{
    return TakeInquiryValues(m_notebook, [this](const QWidget* field) {
        if (fieldKindOf(field) != FieldKind::Memo) {
            return fieldText(field);
        }
        // The document's own text, which is copied in one piece; its line breaks become CR LF on the writer's thread.
        auto kept = m_memoTexts.find(field);
        if (kept == m_memoTexts.end()) {
            kept = m_memoTexts.insert(field, static_cast<const MemoEdit*>(field)->document()->toRawText());
        }
        return kept.value();
    });
}

void RecoveryValues::forget()
{
    m_memoTexts.clear();
}
