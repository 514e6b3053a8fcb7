// Form vocabulary: pcAnfrage, RichEdit1, FindControlByName, ResetFields, anfrageChanged.
#pragma once

#include "inquiry/FieldTable.h"
#include "inquiry/Inquiry.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>

class MultiRowTabBar;
class QScrollArea;
class QStackedWidget;
class QTextEdit;
class QLineEdit;
class QComboBox;
class QCheckBox;
class QRadioButton;
class MemoEdit;
class InquiryBinding;

// The notebook pcAnfrage: the instructions sheet and the seven sheets of the inquiry with all their fields, bound to
// one Inquiry (InquiryBinding): the rules of sheet 5 run on the inquiry, and the widgets show it.
// It does not know the main window: every change of a field, and of the inquiry, is reported through the signal
// anfrageChanged.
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

    // The fields of a sheet (1 to 7) in enumeration order.
    QList<QWidget*> sheetFields(int sheet) const;

    // The tab bar, for marks on the tabs.
    MultiRowTabBar* tabBar() const { return m_tabBar; }

    // The instructions view RichEdit1 on sheet 0.
    QTextEdit* richEdit() const;

    // Depth-first, pre-order search from the notebook itself through its sheets, their fields and the instructions
    // view; letters A to Z compared without case, every other character exactly. Labels are never found.
    QWidget* FindControlByName(const QString& name) const;

    // The inquiry the fields show.
    const Inquiry& inquiry() const;
    // Shows another inquiry, which replaces the one shown (Open, a recovery copy).
    void setInquiry(const Inquiry& inquiry);
    // Changes the inquiry through its rules and shows the result; what change did before it threw is shown too.
    void changeInquiry(const std::function<void(Inquiry&)>& change);

    // Empties every field and brings the rules of sheet 5 back to their start. Sets the modified state through
    // anfrageChanged, as every caller expects.
    void ResetFields();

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
    void buildSheets();
    void wireFields();

    MultiRowTabBar* m_tabBar = nullptr;
    QStackedWidget* m_stack = nullptr;
    QScrollArea* m_scroll = nullptr;
    QTextEdit* m_richEdit = nullptr;
    QList<QWidget*> m_sheets;
    QList<QList<QWidget*>> m_sheetFields; // per sheet index, enumeration order
    std::array<QWidget*, FieldCount> m_byField{};
    InquiryBinding* m_binding = nullptr;
    mutable QSize m_minimumSize;      // measured on first use
    mutable QSize m_sheetMinimumSize; // the room the tallest sheet needs without scrolling
};
