// Form vocabulary: the kinds Edit, Memo, CheckBox, ComboBox, RadioButton.
#pragma once

#include "inquiry/FieldTable.h"

#include <QString>

#include <optional>

class QWidget;

// Reading and writing a field's value by its kind. Values set here go through the widgets' own operations, so a
// change made from code fires the same handlers as the user's input: a check box runs its rule whenever its state
// changes, a radio button set to checked unchecks the others of its sheet and runs its rule, one set to unchecked
// runs nothing.

// The kind of a field widget; nullopt for anything that is not one of the 35 fields (a label, a sheet, the view).
std::optional<FieldKind> fieldKindOf(const QWidget* widget);

// Edit and ComboBox: the text. Memo: the whole text, lines joined by CR LF, every character kept.
QString fieldText(const QWidget* field);

// Replaces the text when it differs. For a memo, CR LF, lone LF and lone CR all become line breaks.
void setFieldText(QWidget* field, const QString& text);

// CheckBox and RadioButton: the checked state.
bool fieldChecked(const QWidget* field);
void setFieldChecked(QWidget* field, bool checked);
