// Form vocabulary: pcAnfrage, RichEdit1, FindControlByName, ResetFields, ClearControlTree, anfrageChanged and the
// field rules cbHintergrund...Click.
#pragma once

#include "form/FieldTable.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <array>

class MultiRowTabBar;
class QStackedWidget;
class QTextEdit;
class QLineEdit;
class QComboBox;
class QCheckBox;
class QRadioButton;
class MemoEdit;

// The notebook pcAnfrage: the instructions sheet and the seven sheets of the inquiry with all their fields, the
// field rules of sheet 5 and the reset. The widgets hold the inquiry; there is no separate inquiry object.
// It does not know the main window: every change of a field, and the end of every field rule, is reported through
// the signal anfrageChanged.
class AnfrageNotebook : public QWidget
{
    Q_OBJECT

public:
    explicit AnfrageNotebook(QWidget* parent = nullptr);

    // QTabWidget-like access to the eight sheets.
    int count() const;
    int currentIndex() const;
    void setCurrentIndex(int index);
    QWidget* sheet(int index) const;

    // The field that takes the focus when a sheet is chosen from the keyboard: the first enabled field in the
    // sheet's keyboard order, the instructions view on sheet 0.
    QWidget* firstField(int index) const;

    // One minimum for all sheets, at which none of them overlaps or cuts a widget.
    bool hasHeightForWidth() const override;
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

    // The field's widget, and typed shortcuts for code that knows the kind (nullptr for another kind).
    QWidget* field(Field id) const { return m_byField[fieldIndex(id)]; }
    QLineEdit* edit(Field id) const;
    MemoEdit* memo(Field id) const;
    QCheckBox* checkBox(Field id) const;
    QComboBox* comboBox(Field id) const;
    QRadioButton* radioButton(Field id) const;

    // The field of that exact name, or nullptr: for names that come from outside, a file or a test. Typed shortcuts
    // for code that knows the kind.
    QWidget* field(QStringView name) const;
    QLineEdit* edit(QStringView name) const;
    MemoEdit* memo(QStringView name) const;
    QCheckBox* checkBox(QStringView name) const;
    QComboBox* comboBox(QStringView name) const;
    QRadioButton* radioButton(QStringView name) const;

    // The fields of a sheet (1 to 7) in enumeration order.
    QList<QWidget*> sheetFields(int sheet) const;

    // The caption of a label, check box or radio button of the notebook, as shown; empty when there is none.
    QString caption(QStringView controlName) const;

    // The tab bar, for marks on the tabs.
    MultiRowTabBar* tabBar() const { return m_tabBar; }

    // The instructions view RichEdit1 on sheet 0.
    QTextEdit* richEdit() const;

    // Depth-first, pre-order search from the notebook itself through its sheets, their fields and the instructions
    // view; letters A to Z compared without case, every other character exactly. Labels are never found.
    QWidget* FindControlByName(const QString& name) const;

    // Empties every field and brings the rules of sheet 5 back to their start. Sets the modified state through
    // anfrageChanged, as every caller expects.
    void ResetFields();

    // The field rules of sheet 5. Each looks only at the current states and ends with anfrageChanged.
    void cbHintergrundSonstigesKategorieClick();
    void cbHintergrundSonstigesSachverhaltClick();
    void cbHintergrundStrittigerSachverhaltClick();
    void cbHintergrundAktuellerRechtsstreitClick();
    void cbHintergrundEinzelfallClick();
    void cbHintergrundHaeufigerSachverhaltClick();

signals:
    void anfrageChanged();
    void currentChanged(int index);

protected:
    void changeEvent(QEvent* event) override;

private:
    void setKeyboardOrder();
    void addSheetShortcuts();
    // Selects the sheet step places on, wrapping around, and gives the focus to its first field.
    void stepSheet(int step);
    void updateCategoryTabStop();
    void ClearControlTree(QWidget* control);
    void applyDisputeRule();
    void buildSheets();
    void wireFields();

    MultiRowTabBar* m_tabBar = nullptr;
    QStackedWidget* m_stack = nullptr;
    QTextEdit* m_richEdit = nullptr;
    QList<QWidget*> m_sheets;
    QList<QList<QWidget*>> m_sheetFields; // per sheet index, enumeration order
    QHash<QString, QWidget*> m_fields;
    std::array<QWidget*, FieldCount> m_byField{};
    mutable QSize m_minimumSize; // measured on first use
};
