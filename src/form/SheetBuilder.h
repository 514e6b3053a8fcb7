// Form vocabulary: the sheets, fields and labels it creates (tsStamm, edStammVorname, lblStammVorname, ...).
#pragma once

#include "inquiry/FieldTable.h"
#include "inquiry/Labels.h"

#include <QList>
#include <QString>

#include <array>

class ChoiceGroupBox;
class QGridLayout;
class QLabel;
class QVBoxLayout;
class QWidget;

// Builds the content of one sheet of the notebook: creates the sheet's fields in enumeration order (so that the
// sheet's children agree with the field table), its labels with the names screen readers announce, and the layout.
// The keyboard order is the notebook's, which links the sheets to each other.
class SheetBuilder
{
public:
    // Creates the fields of sheet index (1 to 7) as children of sheet and lays the sheet out.
    SheetBuilder(int index, QWidget* sheet);

    // The sheet's fields in enumeration order.
    QList<QWidget*> fields() const { return m_fields; }

private:
    QWidget* field(Field id) const;
    QLabel* makeLabel(const char* name, const QString& caption, bool bold);
    QLabel* label(Label id, bool bold = false);
    // The star beside a mandatory field.
    QLabel* mark(const char* name);
    // The label of a field: its buddy, and the field's accessible name (the caption without a trailing colon).
    QLabel* fieldLabel(Label id, Field buddy);

    void buildStamm();
    void addNameRow(QGridLayout* grid, int& row);
    void addAddressRows(QGridLayout* grid, int& row);
    void buildFreitext(Label caption, Label always, Field memo);
    void buildHintergrund();
    // The instruction, the question, the named choices one below the other, then "Sonstiges" with its memo in one
    // row, held by one group.
    ChoiceGroupBox* addChoiceGroup(QVBoxLayout* layout, Label instruction, Label question, const ChoiceGroup& group);
    void buildRelevanz();
    void buildDokumente();

    QWidget* m_sheet;
    QList<QWidget*> m_fields;
    std::array<QWidget*, FieldCount> m_byField{};
};
