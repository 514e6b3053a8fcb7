/*
 * Passes edits on to the inquiry and then carries out what they imply for other fields: clearing
 * rival choices, locking boxes and opening or closing memos. The rules read the inquiry, so the
 * change must be stored before they run. Inside a rule other fields are set directly on the
 * inquiry, which keeps one rule from starting another.
 */
#include "inquiry/FieldRules.h"

#include "inquiry/Inquiry.h"

void FieldRules::setText(Field field, QString text)
{
    m_inquiry.setText(field, std::move(text));
}

void FieldRules::setChecked(Field field, bool checked)
{
    if (m_inquiry.isChecked(field) == checked) {
        return;
    }
    m_inquiry.setChecked(field, checked);
    // Radio buttons are treated as members of the category group. Unchecking one runs no rule, so
    // the memo's state then stays until the caller runs it.
    if (fieldDef(field).kind == FieldKind::RadioButton) {
        if (checked) {
            for (Field other : categoryGroup().allChoices()) {
                if (other != field) {
                    m_inquiry.setChecked(other, false);
                }
            }
            cbHintergrundSonstigesKategorieClick();
        }
        return;
    }
    runRule(field);
}

void FieldRules::runRule(Field box)
{
    switch (box) {
    case Field::cbHintergrundStrittigerSachverhalt:
        cbHintergrundStrittigerSachverhaltClick();
        break;
    case Field::cbHintergrundAktuellerRechtsstreit:
        cbHintergrundAktuellerRechtsstreitClick();
        break;
    case Field::cbHintergrundEinzelfall:
        cbHintergrundEinzelfallClick();
        break;
    case Field::cbHintergrundHaeufigerSachverhalt:
        cbHintergrundHaeufigerSachverhaltClick();
        break;
    case Field::cbHintergrundSonstigesSachverhalt:
        cbHintergrundSonstigesSachverhaltClick();
        break;
    default:
        break;
    }
}

void FieldRules::ResetFields()
{
    ResetSheets(1, 7);
}

void FieldRules::ResetSheets(int first, int last)
{
    for (const FieldDef& entry : fieldDefs()) {
        if (entry.sheet < first || entry.sheet > last) {
            continue;
        }
        if (entry.kind == FieldKind::CheckBox || entry.kind == FieldKind::RadioButton) {
            // Goes through setChecked so that clearing a box also unlocks the boxes it had locked.
            setChecked(entry.field, false);
        } else {
            setText(entry.field, QString());
        }
    }
    // Run here by hand, since unchecking a radio button runs no rule and a box already clear
    // returns early from setChecked.
    cbHintergrundSonstigesKategorieClick();
    cbHintergrundSonstigesSachverhaltClick();
}

// The text of a closed memo is kept; just its enabled state and shade change.
void FieldRules::openSonstigesMemo(Field memo, bool open)
{
    m_inquiry.setEnabled(memo, open);
    m_inquiry.setShade(memo, open ? Shade::White : Shade::Grey);
}

void FieldRules::cbHintergrundSonstigesKategorieClick()
{
    const ChoiceGroup& group = categoryGroup();
    openSonstigesMemo(group.sonstigesMemo, m_inquiry.isChecked(group.sonstiges));
}

void FieldRules::cbHintergrundSonstigesSachverhaltClick()
{
    const ChoiceGroup& group = reasonGroup();
    openSonstigesMemo(group.sonstigesMemo, m_inquiry.isChecked(group.sonstiges));
}

// Either box alone locks the third, so clearing one changes nothing while the other is checked. A
// tick removed here does not come back when the lock is lifted.
void FieldRules::applyDisputeRule()
{
    const bool dispute = m_inquiry.isChecked(Field::cbHintergrundStrittigerSachverhalt) ||
                         m_inquiry.isChecked(Field::cbHintergrundAktuellerRechtsstreit);
    m_inquiry.setEnabled(Field::cbHintergrundKeinStreitfall, !dispute);
    if (dispute) {
        m_inquiry.setChecked(Field::cbHintergrundKeinStreitfall, false);
    }
}

void FieldRules::cbHintergrundStrittigerSachverhaltClick()
{
    applyDisputeRule();
}

void FieldRules::cbHintergrundAktuellerRechtsstreitClick()
{
    applyDisputeRule();
}

// A case is either a single one or a frequent one: checking one of the two boxes closes the other.
void FieldRules::cbHintergrundEinzelfallClick()
{
    m_inquiry.setEnabled(Field::cbHintergrundHaeufigerSachverhalt,
                         !m_inquiry.isChecked(Field::cbHintergrundEinzelfall));
}

void FieldRules::cbHintergrundHaeufigerSachverhaltClick()
{
    m_inquiry.setEnabled(Field::cbHintergrundEinzelfall,
                         !m_inquiry.isChecked(Field::cbHintergrundHaeufigerSachverhalt));
}
