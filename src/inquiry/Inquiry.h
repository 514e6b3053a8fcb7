#pragma once

#include "inquiry/FieldTable.h"

#include <QString>

#include <array>

// How a memo is shaded: white while open for input, grey while closed (the "Sonstiges" memos of sheet 5).
enum class Shade { White, Grey };

// The shade's colour as "#rrggbb".
QString shadeName(Shade shade);

// The inquiry as a value: what its 35 fields hold. A field's text (Edit, Memo, ComboBox) or checked state
// (CheckBox, RadioButton), whether it is open for input, and a memo's shade. The open states are kept as they are,
// not worked out from the checked states: they follow from the order in which the boxes were set, as the field
// rules of sheet 5 ran (FieldRules).
//
// A memo's line breaks are held as CR LF, whatever form they were given in; every other character is kept.
// A default Inquiry is an emptied form: every text empty, every box unchecked, every field open for input but the
// two "Sonstiges" memos, which are closed and grey until their choice is made.
class Inquiry
{
public:
    Inquiry();

    const QString& text(Field field) const { return state(field).text; }
    bool isChecked(Field field) const { return state(field).checked; }
    bool isEnabled(Field field) const { return state(field).enabled; }
    Shade shade(Field field) const { return state(field).shade; }

    // These set one value and nothing else; the field rules are FieldRules'.
    void setText(Field field, QString text);
    // Replaces length characters of the text from position on with text; a memo's line breaks in it become CR LF.
    void replaceText(Field field, qsizetype position, qsizetype length, const QString& text);
    void setChecked(Field field, bool checked) { m_fields[fieldIndex(field)].checked = checked; }
    void setEnabled(Field field, bool enabled) { m_fields[fieldIndex(field)].enabled = enabled; }
    void setShade(Field field, Shade shade) { m_fields[fieldIndex(field)].shade = shade; }

    friend bool operator==(const Inquiry&, const Inquiry&) = default;

private:
    struct State
    {
        QString text;
        bool checked = false;
        bool enabled = true;
        Shade shade = Shade::White;

        friend bool operator==(const State&, const State&) = default;
    };
    const State& state(Field field) const { return m_fields[fieldIndex(field)]; }

    std::array<State, FieldCount> m_fields;
};

// Every line break of a memo's text (CR LF, a lone CR or LF, U+2028, U+2029) as CR LF; the text itself when it has
// none to change, without a copy. A text handed over (moved) is changed in its own buffer.
QString memoLineBreaks(QString text);

// The field of that name, letters A to Z compared without case and every other character exactly, as a file names
// its fields; nullptr when there is none.
const FieldDef* fieldNamedInFile(QStringView name);
