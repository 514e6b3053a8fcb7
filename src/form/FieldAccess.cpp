#include "form/FieldAccess.h"

#include "form/MemoEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

std::optional<FieldKind> fieldKindOf(const QWidget* widget)
{
    if (!widget) {
        return std::nullopt;
    }
    const FieldDef* entry = fieldDef(widget->objectName());
    if (!entry) {
        return std::nullopt;
    }
    return entry->kind;
}

QString fieldText(const QWidget* field)
{
    switch (fieldKindOf(field).value_or(FieldKind::CheckBox)) {
    case FieldKind::Edit:
        return static_cast<const QLineEdit*>(field)->text();
    case FieldKind::Memo:
        return static_cast<const MemoEdit*>(field)->text();
    case FieldKind::ComboBox:
        return static_cast<const QComboBox*>(field)->currentText();
    case FieldKind::CheckBox:
    case FieldKind::RadioButton:
        break;
    }
    return {};
}

void setFieldText(QWidget* field, const QString& text)
{
    switch (fieldKindOf(field).value_or(FieldKind::CheckBox)) {
    case FieldKind::Edit: {
        auto* edit = static_cast<QLineEdit*>(field);
        if (edit->text() != text) {
            edit->setText(text);
        }
        break;
    }
    case FieldKind::Memo:
        static_cast<MemoEdit*>(field)->setText(text);
        break;
    case FieldKind::ComboBox: {
        auto* combo = static_cast<QComboBox*>(field);
        if (combo->currentText() != text) {
            combo->setEditText(text);
        }
        break;
    }
    case FieldKind::CheckBox:
    case FieldKind::RadioButton:
        break;
    }
}

bool fieldChecked(const QWidget* field)
{
    const auto kind = fieldKindOf(field);
    if (kind == FieldKind::CheckBox || kind == FieldKind::RadioButton) {
        return static_cast<const QAbstractButton*>(field)->isChecked();
    }
    return false;
}

void setFieldChecked(QWidget* field, bool checked)
{
    const auto kind = fieldKindOf(field);
    if (kind == FieldKind::CheckBox) {
        static_cast<QCheckBox*>(field)->setChecked(checked);
    } else if (kind == FieldKind::RadioButton) {
        auto* radio = static_cast<QRadioButton*>(field);
        if (checked || !radio->isChecked()) {
            radio->setChecked(checked);
        } else {
            // The checked button of an exclusive group refuses setChecked(false); leave the group for a moment.
            radio->setAutoExclusive(false);
            radio->setChecked(false);
            radio->setAutoExclusive(true);
        }
    }
}
