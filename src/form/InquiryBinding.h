#pragma once

#include "inquiry/Inquiry.h"

#include <QObject>

#include <array>
#include <functional>

class QWidget;

// Binds the notebook's field widgets to one Inquiry. Every edit of a field, the user's or code's, goes into the
// inquiry, the rules of sheet 5 run on the inquiry, and what they changed goes back to the widgets with their signals
// blocked. A widget's own edit is never written back into it, so that its cursor, undo history and spelling marks
// stay as they are.
//
// A memo's edit changes only the characters it changed in the inquiry: copying a long memo after every keystroke
// would slow typing down. Where that cannot be done, the memo's text is read whole when the inquiry is asked for.
class InquiryBinding : public QObject
{
    Q_OBJECT

public:
    // fields: the 35 field widgets by field row; they must outlive the binding.
    InquiryBinding(const std::array<QWidget*, FieldCount>& fields, QObject* parent = nullptr);

    // The inquiry as the widgets show it.
    const Inquiry& inquiry() const;

    // Shows inquiry in the widgets and reports a change.
    void setInquiry(const Inquiry& inquiry);

    // Changes the inquiry through its rules, shows what changed and reports a change, also when change throws: what
    // it did before is shown, then the exception goes on.
    void change(const std::function<void(Inquiry&)>& change);

signals:
    // A field changed, or a rule ran.
    void changed();

private:
    void connectField(const FieldDef& field);
    void memoEdited(Field field, int position, int removed, int added);
    void boxToggled(Field field, bool checked);
    // Writes into the widgets what differs from the inquiry: the states of every field, and the texts too when
    // withTexts.
    void show(bool withTexts);

    std::array<QWidget*, FieldCount> m_fields;
    mutable Inquiry m_inquiry;
    // Memos whose text the inquiry no longer has: read whole when the inquiry is asked for.
    mutable std::array<bool, FieldCount> m_memoChanged{};
    bool m_showing = false;
};
