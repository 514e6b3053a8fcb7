#pragma once

#include <QList>
#include <QString>

#include <span>

// The one description of the inquiry's sheets and fields. Sheets are built from it, and the writer, the reset,
// the lookup by name and the JSON export iterate it; nothing else repeats the list of fields.

enum class FieldKind { Edit, Memo, CheckBox, ComboBox, RadioButton };

// The kind's name, which is also the element name of the inquiry file ("Edit", "Memo", ...).
QString fieldKindName(FieldKind kind);

// What a change of the field runs: the main window's anfrageChanged directly, or a field rule that ends with it.
enum class ChangeReport { Flag, Rule };

struct SheetSpec
{
    const char* name;    // "tsStamm"
    const char* caption; // "1. Stammformblatt", UTF-8
};

struct FieldSpec
{
    int sheet;        // 1 to 7
    const char* name; // unique in the window
    FieldKind kind;
    const char* caption; // caption of a check box or radio button, UTF-8; nullptr for the others
    int tab;             // position in the sheet's keyboard order
    ChangeReport change;
    bool mandatory = false; // in one of the required-field lists; screen readers announce it
};

inline constexpr int SheetCount = 8; // the instructions sheet and the seven sheets of the inquiry

// The eight sheets in notebook order; index 0 is the instructions sheet.
std::span<const SheetSpec> sheetSpecs();

// All 35 fields, sheet by sheet, each sheet's fields in enumeration order (the order they were placed in).
std::span<const FieldSpec> fieldSpecs();

// The fields of one sheet (1 to 7) in enumeration order; empty for the instructions sheet.
std::span<const FieldSpec> fieldSpecs(int sheet);

// The field of that exact name, or nullptr.
const FieldSpec* fieldSpec(QStringView name);

// The fields of one sheet (1 to 7) in keyboard order, the order the Tab key visits them.
QList<const FieldSpec*> fieldsInTabOrder(int sheet);
