#include "form/InquiryBinding.h"

#include "form/FieldAccess.h"
#include "form/MemoEdit.h"
#include "inquiry/FieldRules.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

bool sameText(const QString& a, const QString& b)
{
    // Most texts are the very same string, and a long memo is not compared character by character for nothing.
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

// The memos whose shade the rules set; the others keep the colour of their style.
bool shadedByRules(Field field)
{
    return field == categoryGroup().sonstigesMemo || field == reasonGroup().sonstigesMemo;
}

} // namespace

InquiryBinding::InquiryBinding(const std::array<QWidget*, FieldCount>& fields, QObject* parent)
    : QObject(parent), m_fields(fields)
{
    for (const FieldDef& field : fieldDefs()) {
        connectField(field);
    }
}

void InquiryBinding::connectField(const FieldDef& def)
{
    const Field field = def.field;
    QWidget* widget = m_fields[fieldIndex(field)];
    switch (def.kind) {
    case FieldKind::Edit:
        connect(static_cast<QLineEdit*>(widget), &QLineEdit::textChanged, this, [this, field](const QString& text) {
            m_inquiry.setText(field, text);
            emit changed();
        });
        break;
    case FieldKind::ComboBox:
        connect(static_cast<QComboBox*>(widget), &QComboBox::editTextChanged, this, [this, field](const QString& text) {
            m_inquiry.setText(field, text);
            emit changed();
        });
        break;
    case FieldKind::Memo: {
        auto* memo = static_cast<MemoEdit*>(widget);
        connect(memo->document(), &QTextDocument::contentsChange, this,
                [this, field](int position, int removed, int added) { memoEdited(field, position, removed, added); });
        connect(memo, &QPlainTextEdit::textChanged, this, &InquiryBinding::changed);
        break;
    }
    case FieldKind::CheckBox:
    case FieldKind::RadioButton:
        connect(static_cast<QAbstractButton*>(widget), &QAbstractButton::toggled, this,
                [this, field](bool checked) { boxToggled(field, checked); });
        break;
    }
}

void InquiryBinding::memoEdited(Field field, int position, int removed, int added)
{
    bool& stale = m_memoChanged[fieldIndex(field)];
    if (m_showing || stale) {
        return;
    }
    // A keystroke changes a few characters of a memo that may hold megabytes: only those are copied into the
    // inquiry. The document holds a line break as one character, the inquiry as CR LF; a line break within a
    // paragraph (U+2028) or a change the positions cannot describe makes the whole text be read again.
    const QTextDocument* document = static_cast<const MemoEdit*>(m_fields[fieldIndex(field)])->document();
    const QString& text = m_inquiry.text(field);
    const auto breaksBefore = [document](int at) { return qsizetype(document->findBlock(at).blockNumber()); };
    const qsizetype start = position + breaksBefore(position);
    qsizetype end = start;
    for (int left = removed; left > 0 && end < text.size(); --left) {
        end += QStringView(text).mid(end, 2) == u"\r\n" ? 2 : 1;
    }
    const qsizetype documentLength = document->characterCount() - 1;
    stale = end > text.size() || position + added > documentLength;
    if (!stale) {
        QTextCursor inserted(const_cast<QTextDocument*>(document));
        inserted.setPosition(position);
        inserted.setPosition(position + added, QTextCursor::KeepAnchor);
        m_inquiry.replaceText(field, start, end - start, inserted.selectedText());
        stale = m_inquiry.text(field).size() != documentLength + document->blockCount() - 1;
    }
}

void InquiryBinding::boxToggled(Field field, bool checked)
{
    // A radio button checked unchecks the one checked before, whose signal comes first: the inquiry then already
    // holds what it says, and nothing runs.
    if (m_inquiry.isChecked(field) == checked) {
        return;
    }
    // A radio button unchecked on its own runs no rule and reports nothing.
    if (!checked && fieldDef(field).kind == FieldKind::RadioButton) {
        m_inquiry.setChecked(field, false);
        return;
    }
    change([field, checked](Inquiry& inquiry) { FieldRules(inquiry).setChecked(field, checked); });
}

const Inquiry& InquiryBinding::inquiry() const
{
    for (const FieldDef& field : fieldDefs()) {
        bool& memoChanged = m_memoChanged[fieldIndex(field.field)];
        if (memoChanged) {
            m_inquiry.setText(field.field, static_cast<const MemoEdit*>(m_fields[fieldIndex(field.field)])->text());
            memoChanged = false;
        }
    }
    return m_inquiry;
}

void InquiryBinding::setInquiry(const Inquiry& inquiry)
{
    m_inquiry = inquiry;
    m_memoChanged.fill(false);
    show(true);
    emit changed();
}

void InquiryBinding::change(const std::function<void(Inquiry&)>& change)
{
    inquiry();
    const Inquiry before = m_inquiry;
    const auto showChanges = [this, &before] {
        bool textChanged = false;
        for (const FieldDef& field : fieldDefs()) {
            textChanged = textChanged || !sameText(m_inquiry.text(field.field), before.text(field.field));
        }
        show(textChanged);
        emit changed();
    };
    try {
        change(m_inquiry);
    } catch (...) {
        showChanges();
        throw;
    }
    showChanges();
}

void InquiryBinding::show(bool withTexts)
{
    // What is shown is the inquiry already.
    const QScopedValueRollback<bool> showing(m_showing, true);
    for (const FieldDef& field : fieldDefs()) {
        QWidget* widget = m_fields[fieldIndex(field.field)];
        const QSignalBlocker blocker(widget);
        if (field.kind == FieldKind::CheckBox || field.kind == FieldKind::RadioButton) {
            if (fieldChecked(widget) != m_inquiry.isChecked(field.field)) {
                setFieldChecked(widget, m_inquiry.isChecked(field.field));
            }
        } else if (withTexts) {
            setFieldText(widget, m_inquiry.text(field.field));
        }
        // The field's own state, not whether a window around it is disabled.
        if (widget->testAttribute(Qt::WA_Disabled) == m_inquiry.isEnabled(field.field)) {
            widget->setEnabled(m_inquiry.isEnabled(field.field));
        }
        if (shadedByRules(field.field)) {
            auto* memo = static_cast<MemoEdit*>(widget);
            const QColor color(shadeName(m_inquiry.shade(field.field)));
            if (memo->color() != color) {
                memo->setColor(color);
            }
        }
    }
}
