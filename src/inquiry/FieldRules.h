// Form vocabulary: ResetFields and the field rules cbHintergrund...Click.
#pragma once

#include "inquiry/FieldTable.h"

#include <QString>

class Inquiry;

// Changes an inquiry as a click or a file changes the form, with the rules of sheet 5:
// - checking or unchecking a check box runs its rule whenever its state changes, also on a box closed for input;
//   setting the state it already has runs nothing;
// - checking a radio button unchecks the other category buttons and runs the category rule; unchecking one runs
//   nothing;
// - the rules: a dispute (strittiger Sachverhalt, aktueller Rechtsstreit) closes and unchecks the assurance that
//   there is none; a single case and a frequent case close each other; a chosen "Sonstiges" opens its memo.
class FieldRules
{
public:
    explicit FieldRules(Inquiry& inquiry) : m_inquiry(inquiry) {}

    // A text changes nothing else.
    void setText(Field field, QString text);
    void setChecked(Field field, bool checked);

    // Empties every field in enumeration order, with the rules of every box that changes, then runs the rules of
    // the two "Sonstiges" choices.
    void ResetFields();
    // Empties the fields of the sheets first to last (1 to 7) as ResetFields does, and leaves the others as they
    // are.
    void ResetSheets(int first, int last);

    void cbHintergrundSonstigesKategorieClick();
    void cbHintergrundSonstigesSachverhaltClick();
    void cbHintergrundStrittigerSachverhaltClick();
    void cbHintergrundAktuellerRechtsstreitClick();
    void cbHintergrundEinzelfallClick();
    void cbHintergrundHaeufigerSachverhaltClick();

private:
    void runRule(Field box);
    void applyDisputeRule();
    void openSonstigesMemo(Field memo, bool open);

    Inquiry& m_inquiry;
};
