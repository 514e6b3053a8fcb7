// Form vocabulary: the sheet names (tsStamm ...), the field names (edStammVorname ...), the kinds Edit, Memo,
// CheckBox, ComboBox, RadioButton.
#pragma once

#include <QList>
#include <QString>

#include <array>
#include <span>

// The one description of the inquiry's sheets and fields. Sheets are built from it, and the writer, the reset,
// the lookup by name and the JSON export iterate it. Code names a field by its Field value; the field's name, the
// text the window and the inquiry file know it by, is spelled once, in the field's row of the table.

enum class FieldKind { Edit, Memo, CheckBox, ComboBox, RadioButton };

// The kind's name, which is also the element name of the inquiry file ("Edit", "Memo", ...).
QString fieldKindName(FieldKind kind);

// What a change of the field runs: the main window's anfrageChanged directly, or a field rule that ends with it.
enum class ChangeReport { Flag, Rule };

// The 35 fields in enumeration order, sheet by sheet; the value is the field's row in the table.
enum class Field {
    edStammAbteilungBereich,
    cmbStammAnrede,
    edStammTitel,
    edStammVorname,
    edStammNachname,
    edStammStrasse,
    edStammPLZ,
    edStammOrt,
    edStammTelefon,
    edStammFax,
    edStammInstitution,
    edStammEMail,

    memProblembeschreibung,
    memLoesungsansatz,
    memAltLoesungsansatz,

    memHintergrundSonstigesKategorie,
    cbHintergrundStrittigerSachverhalt,
    cbHintergrundAktuellerRechtsstreit,
    cbHintergrundEinzelfall,
    cbHintergrundHaeufigerSachverhalt,
    cbHintergrundSonstigesSachverhalt,
    memHintergrundSonstigesSachverhalt,
    cbHintergrundKeinStreitfall,
    rbHintergrundKodierung,
    rbHintergrundZusatzentgelt,
    rbHintergrundAbrechnung,
    rbHintergrundGruppierung,
    rbHintergrundKategorieSonstiges,

    memRelevanzPexalSystem,
    edRelevanzAnzahlDiesesJahr,
    edRelevanzAnzahlVorherigesJahr,
    edRelevanzAnzahlKliniken,

    memDokumente,
    memDokumentePerPost,
    cbDokumenteAnonymisiert,
};

inline constexpr int FieldCount = 35;

constexpr int fieldIndex(Field field)
{
    return static_cast<int>(field);
}

// How a check box shows its caption: on one line, or wrapped over as many lines as the sheet's width needs, in bold
// (the two assurances, whole sentences).
enum class CaptionWrap { OneLine, Wraps };

struct SheetDef
{
    const char* name;    // "tsStamm"
    const char* caption; // "1. Stammformblatt", UTF-8
};

struct FieldDef
{
    Field field;      // the row's own identity, the same as its position
    int sheet;        // 1 to 7
    const char* name; // unique in the window
    FieldKind kind;
    const char* caption; // caption of a check box or radio button, UTF-8; nullptr for the others
    int tab;             // position in the sheet's keyboard order
    ChangeReport change;
    bool mandatory = false; // in one of the required-field lists; screen readers announce it
    CaptionWrap wrap = CaptionWrap::OneLine;
};

inline constexpr int SheetCount = 8; // the instructions sheet and the seven sheets of the inquiry

// The eight sheets in notebook order; index 0 is the instructions sheet.
std::span<const SheetDef> sheetDefs();

// All 35 fields, sheet by sheet, each sheet's fields in enumeration order (the order they were placed in).
std::span<const FieldDef> fieldDefs();

// The fields of one sheet (1 to 7) in enumeration order; empty for the instructions sheet.
std::span<const FieldDef> fieldDefs(int sheet);

// The row of a field.
const FieldDef& fieldDef(Field field);

// The field of that exact name, or nullptr.
const FieldDef* fieldDef(QStringView name);

// The field's name, as the window's widget and the inquiry file know it.
QString fieldName(Field field);

// The fields of one sheet (1 to 7) in keyboard order, the order the Tab key visits them.
QList<const FieldDef*> fieldsInTabOrder(int sheet);

// The two choice groups of the background sheet (5): the category of the inquiry, radio buttons of which one is
// chosen, and the reasons for it, check boxes of which any may be checked. Each ends in a "Sonstiges" choice with a
// memo of its own, which is open for input only while that choice is made. The sheet, its printer, the
// completeness check and the field rules all take the groups from here.
struct ChoiceGroup
{
    FieldKind kind;                  // RadioButton or CheckBox
    std::array<Field, 4> choices;    // the named choices, top to bottom
    Field sonstiges;                 // the last choice, below the named ones
    Field sonstigesMemo;             // what "Sonstiges" stands for, right of it
    const char* sonstigesMemoSpoken; // the memo's accessible name, as it has no label of its own

    // Every choice of the group, "Sonstiges" last.
    constexpr std::array<Field, 5> allChoices() const
    {
        return {choices[0], choices[1], choices[2], choices[3], sonstiges};
    }
};

const ChoiceGroup& categoryGroup();
const ChoiceGroup& reasonGroup();
