#include "form/AnfrageNotebook.h"

#include "form/FieldAccess.h"
#include "form/InquiryBinding.h"
#include "form/InstructionsView.h"
#include "form/LineEditAccessible.h"
#include "form/MemoEdit.h"
#include "form/SheetBuilder.h"
#include "inquiry/FieldRules.h"

#include "form/MultiRowTabBar.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Letters A to Z match without case; every other character must be the same.
bool sameControlName(QStringView a, QStringView b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        if (x >= u'a' && x <= u'z') {
            x -= u'a' - u'A';
        }
        if (y >= u'a' && y <= u'z') {
            y -= u'a' - u'A';
        }
        if (x != y) {
            return false;
        }
    }
    return true;
}

// The window's layouts would otherwise ask every sheet for its sizes, at many trial widths, whenever they settle, and
// each wrapping label lays its text out again for every question. The shown sheet alone decides the stack's sizes,
// and a sheet lays itself out at the width it gets.
class SheetStack : public QStackedWidget
{
public:
    using QStackedWidget::QStackedWidget;
    bool hasHeightForWidth() const override { return false; }
    QSize sizeHint() const override { return currentWidget() ? currentWidget()->sizeHint() : QSize(); }
    QSize minimumSizeHint() const override { return currentWidget() ? currentWidget()->minimumSizeHint() : QSize(); }
};

// The height a sheet needs at width w so that no widget is squeezed below its minimum; wrapped labels and check
// boxes take as many lines as the width makes them.
int sheetMinimumHeight(QWidget* sheet, int w)
{
    QLayout* layout = sheet->layout();
    if (!layout) {
        return sheet->minimumSizeHint().height();
    }
    return layout->hasHeightForWidth() ? layout->totalMinimumHeightForWidth(w) : layout->totalMinimumSize().height();
}

} // namespace

AnfrageNotebook::AnfrageNotebook(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pcAnfrage"));
    installLineEditAccessible();
    m_tabBar = new MultiRowTabBar(this);
    m_stack = new SheetStack(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tabBar);
    // On a small screen (a laptop's 1024 by 768, a large font scale) the window keeps its status bar on the screen
    // and the sheet scrolls instead; where there is room, nothing scrolls and the scroll area shows nothing of its
    // own.
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    // Tab goes from field to field; the scroll area itself is no stop.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setWidget(m_stack);
    layout->addWidget(m_scroll, 1);
    // Whatever takes the focus (Tab, a mnemonic, the jump to a missing field) scrolls into sight.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && m_stack->isAncestorOf(now)) {
            // The whole field, not only its caret, so that its frame and its neighbour's label show.
            const QRect field(now->mapTo(m_stack, QPoint(0, 0)), now->size());
            m_scroll->ensureVisible(field.center().x(), field.center().y(), field.width() / 2 + 4,
                                    field.height() / 2 + 4);
        }
    });

    buildSheets();
    setKeyboardOrder();
    wireFields();
    addSheetShortcuts();

    connect(m_tabBar, &MultiRowTabBar::currentChanged, this, [this](int index) {
        m_stack->setCurrentIndex(index);
        emit currentChanged(index);
    });
}

void AnfrageNotebook::buildSheets()
{
    m_sheetFields.resize(SheetCount);
    int index = 0;
    for (const SheetDef& entry : sheetDefs()) {
        // The sheet joins the window before its fields are made, so that they enter the window's focus chain.
        auto* sheet = new QWidget;
        sheet->setObjectName(QLatin1String(entry.name));
        sheet->setAccessibleName(QString::fromUtf8(entry.caption));
        m_stack->addWidget(sheet);
        if (index == 0) {
            m_richEdit = new InstructionsView(sheet);
            m_richEdit->setAccessibleName(QString::fromUtf8(entry.caption));
            auto* layout = new QVBoxLayout(sheet);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(m_richEdit);
        } else {
            SheetBuilder builder(index, sheet);
            m_sheetFields[index] = builder.fields();
            // The builder made the sheet's fields in the order of its rows.
            const std::span<const FieldDef> rows = fieldDefs(index);
            for (qsizetype i = 0; i < builder.fields().size(); ++i) {
                QWidget* field = builder.fields()[i];
                m_byField[fieldIndex(rows[i].field)] = field;
            }
        }
        m_sheets.append(sheet);
        m_tabBar->addTab(QString::fromUtf8(entry.caption));
        ++index;
    }
}

void AnfrageNotebook::setKeyboardOrder()
{
    // One chain through the window: the tab bar, the instructions view, then every sheet's fields in its keyboard
    // order. Hidden sheets are passed over, so Tab leaves a sheet's last field for the tab bar.
    QWidget* previous = m_tabBar;
    QWidget::setTabOrder(previous, m_richEdit);
    previous = m_richEdit;
    for (int index = 1; index < SheetCount; ++index) {
        for (const FieldDef* entry : fieldsInTabOrder(index)) {
            QWidget* next = field(entry->field);
            QWidget::setTabOrder(previous, next);
            previous = next;
        }
    }
}

void AnfrageNotebook::addSheetShortcuts()
{
    // What a tab widget offers: the next and previous sheet from anywhere in the notebook, wrapping at both ends.
    const struct
    {
        QKeySequence keys;
        int step;
    } shortcuts[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
        {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
        {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1},
    };
    for (const auto& entry : shortcuts) {
        auto* shortcut = new QShortcut(entry.keys, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        const int step = entry.step;
        connect(shortcut, &QShortcut::activated, this, [this, step] { stepSheet(step); });
    }
}

void AnfrageNotebook::stepSheet(int step)
{
    const int index = (currentIndex() + step + count()) % count();
    setCurrentIndex(index);
    if (QWidget* first = firstField(index)) {
        first->setFocus(Qt::TabFocusReason);
    }
}

QWidget* AnfrageNotebook::firstField(int index) const
{
    if (index == 0) {
        return m_richEdit;
    }
    // A disabled field (a "Sonstiges" memo) is passed over, as Tab passes over it.
    for (const FieldDef* entry : fieldsInTabOrder(index)) {
        QWidget* widget = field(entry->field);
        if (widget && widget->isEnabled()) {
            return widget;
        }
    }
    return nullptr;
}

void AnfrageNotebook::wireFields()
{
    m_binding = new InquiryBinding(m_byField, this);
    connect(m_binding, &InquiryBinding::changed, this, &AnfrageNotebook::anfrageChanged);
    for (Field choice : categoryGroup().allChoices()) {
        connect(radioButton(choice), &QRadioButton::toggled, this, [this](bool checked) {
            if (checked) {
                updateCategoryTabStop();
            }
        });
    }
}

const Inquiry& AnfrageNotebook::inquiry() const
{
    return m_binding->inquiry();
}

void AnfrageNotebook::setInquiry(const Inquiry& inquiry)
{
    m_binding->setInquiry(inquiry);
    updateCategoryTabStop();
}

void AnfrageNotebook::changeInquiry(const std::function<void(Inquiry&)>& change)
{
    // The tab stop follows the category also when change throws half-way.
    const auto updateTabStop = qScopeGuard([this] { updateCategoryTabStop(); });
    m_binding->change(change);
}

bool AnfrageNotebook::hasHeightForWidth() const
{
    return false;
}

QSize AnfrageNotebook::minimumSizeHint() const
{
    // The same for every sheet, so that choosing a sheet never makes the window grow. Each sheet is measured at the
    // width where the widest of them needs no less, and the tallest decides; narrower sheets only gain height.
    if (!m_minimumSize.isValid()) {
        int width = m_tabBar->minimumSizeHint().width();
        for (QWidget* sheet : m_sheets) {
            width = qMax(width, sheet->layout() ? sheet->layout()->totalMinimumSize().width()
                                                : sheet->minimumSizeHint().width());
        }
        int height = 0;
        for (QWidget* sheet : m_sheets) {
            height = qMax(height, sheetMinimumHeight(sheet, width));
        }
        m_minimumSize = QSize(width, m_tabBar->heightForWidth(width) + height);
        m_sheetMinimumSize = m_minimumSize;
        // The sheets scroll: below their own height the notebook keeps room for a few lines of them.
        m_minimumSize.setHeight(m_tabBar->heightForWidth(width) + qMin(height, 8 * fontMetrics().height()));
    }
    return m_minimumSize;
}

QSize AnfrageNotebook::sizeHint() const
{
    // Where the screen has room, every sheet shows whole.
    minimumSizeHint();
    return QWidget::sizeHint().expandedTo(m_sheetMinimumSize);
}

void AnfrageNotebook::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        m_minimumSize = QSize();
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

int AnfrageNotebook::count() const
{
    return m_sheets.size();
}

int AnfrageNotebook::currentIndex() const
{
    return m_tabBar->currentIndex();
}

void AnfrageNotebook::setCurrentIndex(int index)
{
    m_tabBar->setCurrentIndex(index);
}

QWidget* AnfrageNotebook::sheet(int index) const
{
    return m_sheets.value(index);
}

namespace {

// The widget when the field is of that kind, else nullptr.
template <typename Widget> Widget* ofKind(QWidget* widget, Field id, FieldKind kind)
{
    return fieldDef(id).kind == kind ? static_cast<Widget*>(widget) : nullptr;
}

} // namespace

QLineEdit* AnfrageNotebook::edit(Field id) const
{
    return ofKind<QLineEdit>(field(id), id, FieldKind::Edit);
}

MemoEdit* AnfrageNotebook::memo(Field id) const
{
    return ofKind<MemoEdit>(field(id), id, FieldKind::Memo);
}

QCheckBox* AnfrageNotebook::checkBox(Field id) const
{
    return ofKind<QCheckBox>(field(id), id, FieldKind::CheckBox);
}

QComboBox* AnfrageNotebook::comboBox(Field id) const
{
    return ofKind<QComboBox>(field(id), id, FieldKind::ComboBox);
}

QRadioButton* AnfrageNotebook::radioButton(Field id) const
{
    return ofKind<QRadioButton>(field(id), id, FieldKind::RadioButton);
}

QList<QWidget*> AnfrageNotebook::sheetFields(int sheet) const
{
    return m_sheetFields.value(sheet);
}

QTextEdit* AnfrageNotebook::richEdit() const
{
    return m_richEdit;
}

QWidget* AnfrageNotebook::FindControlByName(const QString& name) const
{
    // The controls that can be found: the notebook, its sheets in order, and on each sheet its windowed controls in
    // the order they were created (the instructions view on sheet 0, the fields on the others).
    if (sameControlName(objectName(), name)) {
        return const_cast<AnfrageNotebook*>(this);
    }
    for (int index = 0; index < m_sheets.size(); ++index) {
        if (sameControlName(m_sheets[index]->objectName(), name)) {
            return m_sheets[index];
        }
        const QList<QWidget*> controls = index == 0 ? QList<QWidget*>{m_richEdit} : m_sheetFields[index];
        for (QWidget* control : controls) {
            if (sameControlName(control->objectName(), name)) {
                return control;
            }
        }
    }
    return nullptr;
}

void AnfrageNotebook::ResetFields()
{
    changeInquiry([](Inquiry& inquiry) { FieldRules(inquiry).ResetFields(); });
}

void AnfrageNotebook::updateCategoryTabStop()
{
    // The category buttons are one stop of the keyboard order, as a radio group is everywhere: the chosen category,
    // or the first one while none is chosen; the arrow keys move within the group.
    QList<QRadioButton*> group;
    for (Field choice : categoryGroup().allChoices()) {
        group.append(radioButton(choice));
    }
    QRadioButton* stop = group.value(0);
    for (QRadioButton* button : group) {
        if (button->isChecked()) {
            stop = button;
        }
    }
    for (QRadioButton* button : group) {
        button->setFocusPolicy(button == stop ? Qt::StrongFocus : Qt::ClickFocus);
    }
}
