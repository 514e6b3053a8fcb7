#include "form/SheetBuilder.h"

#include "form/ChoiceGroupBox.h"
#include "form/MemoEdit.h"
#include "form/WrapCheckBox.h"
#include "inquiry/FieldTable.h"
#include "inquiry/Labels.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <limits>

namespace {

constexpr int markColumnWidth = 14;
constexpr int narrowEditWidth = 160;
constexpr int nameRowSpacing = 8;
constexpr int sonstigesMemoHeight = 56;
constexpr int wrapFromLength = 40;

QString utf8(const char* text)
{
    return QString::fromUtf8(text);
}

void setBold(QWidget* widget)
{
    QFont font = widget->font();
    font.setBold(true);
    widget->setFont(font);
}

QWidget* createField(const FieldDef& entry, QWidget* sheet)
{
    QWidget* widget = nullptr;
    switch (entry.kind) {
    case FieldKind::Edit: {
        auto* edit = new QLineEdit(sheet);
        edit->setMaxLength(std::numeric_limits<int>::max());
        widget = edit;
        break;
    }
    case FieldKind::Memo:
        widget = new MemoEdit(sheet);
        break;
    case FieldKind::ComboBox: {
        auto* combo = new QComboBox(sheet);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->lineEdit()->setMaxLength(std::numeric_limits<int>::max());
        combo->addItems({QString(), QStringLiteral("Frau"), QStringLiteral("Herr")});
        widget = combo;
        break;
    }
    case FieldKind::CheckBox: {
        if (entry.wrap == CaptionWrap::Wraps) {
            widget = new WrapCheckBox(utf8(entry.caption), sheet);
            setBold(widget);
        } else {
            widget = new QCheckBox(utf8(entry.caption), sheet);
        }
        break;
    }
    case FieldKind::RadioButton:
        widget = new QRadioButton(utf8(entry.caption), sheet);
        break;
    }
    widget->setObjectName(QLatin1String(entry.name));
    if (entry.mandatory) {
        widget->setAccessibleDescription(QStringLiteral("Pflichtfeld"));
    }
    return widget;
}

} // namespace

SheetBuilder::SheetBuilder(int index, QWidget* sheet) : m_sheet(sheet)
{
    for (const FieldDef& entry : fieldDefs(index)) {
        QWidget* widget = createField(entry, sheet);
        m_fields.append(widget);
        m_byField[fieldIndex(entry.field)] = widget;
    }

    switch (index) {
    case 1:
        buildStamm();
        break;
    case 2:
        buildFreitext(Label::lblProblembeschreibung, Label::lblProblembeschreibungImmerAusfuellen,
                      Field::memProblembeschreibung);
        break;
    case 3:
        buildFreitext(Label::lblLoesungsansatz, Label::lblLoesungsansatzImmerAusfuellen, Field::memLoesungsansatz);
        break;
    case 4:
        buildFreitext(Label::lblAltLoesungsansatz, Label::lblAltLoesungsansatzImmerAusfuellen,
                      Field::memAltLoesungsansatz);
        break;
    case 5:
        buildHintergrund();
        break;
    case 6:
        buildRelevanz();
        break;
    case 7:
        buildDokumente();
        break;
    }
}

QWidget* SheetBuilder::field(Field id) const
{
    return m_byField[fieldIndex(id)];
}

QLabel* SheetBuilder::label(Label id, bool bold)
{
    return makeLabel(labelDef(id).name, labelCaption(id), bold);
}

QLabel* SheetBuilder::makeLabel(const char* name, const QString& caption, bool bold)
{
    auto* label = new QLabel(caption, m_sheet);
    label->setObjectName(QLatin1String(name));
    // Wrapping labels are measured over and over by the layouts; only the sentences need it.
    label->setWordWrap(label->text().size() > wrapFromLength);
    if (bold) {
        setBold(label);
    }
    return label;
}

QLabel* SheetBuilder::fieldLabel(Label id, Field buddy)
{
    QLabel* text = label(id);
    QWidget* widget = field(buddy);
    text->setBuddy(widget);
    // A screen reader reads the name and then the role; the colon that leads the eye to the field is left out.
    QString spoken = text->text().trimmed();
    if (spoken.endsWith(QLatin1Char(':'))) {
        spoken.chop(1);
    }
    widget->setAccessibleName(spoken.trimmed());
    // An editable combo box hands the focus to its line edit, which a screen reader would name by its text.
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->lineEdit()) {
        combo->lineEdit()->setAccessibleName(spoken.trimmed());
    }
    return text;
}

QLabel* SheetBuilder::mark(const char* name)
{
    QLabel* star = makeLabel(name, QStringLiteral("*"), true);
    star->setFixedWidth(markColumnWidth);
    star->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return star;
}

void SheetBuilder::buildStamm()
{
    auto* grid = new QGridLayout(m_sheet);
    grid->setColumnMinimumWidth(0, markColumnWidth);
    grid->setColumnStretch(1, 1);
    grid->setVerticalSpacing(3);
    int row = 0;

    grid->addWidget(label(Label::lblStammPflichtfelder, true), row++, 1);
    grid->setRowMinimumHeight(row++, 6);

    // The field's hint ("Institutskennzeichen bestehen aus 9 Zahlen") is never shown: a tooltip would cover the
    // heading below it.
    grid->addWidget(fieldLabel(Label::lblStammInstitution, Field::edStammInstitution), row++, 1);
    grid->addWidget(mark("Label10"), row, 0);
    grid->addWidget(field(Field::edStammInstitution), row++, 1);
    grid->setRowMinimumHeight(row++, 6);

    grid->addWidget(label(Label::lblStammAnsprechpartner, true), row++, 1);
    // The name row keeps the spacing of the rows below (the same gap above its labels and between label and field),
    // and its four fields stand apart instead of touching.
    grid->setRowMinimumHeight(row++, 4);
    addNameRow(grid, row);
    addAddressRows(grid, row);
    grid->setRowStretch(row, 1);
}

// The four fields of the name row side by side below their labels, over two rows of the grid from row on.
void SheetBuilder::addNameRow(QGridLayout* grid, int& row)
{
    auto* names = new QGridLayout;
    names->setVerticalSpacing(grid->verticalSpacing());
    names->setHorizontalSpacing(nameRowSpacing);
    names->addWidget(fieldLabel(Label::lblStammAnrede, Field::cmbStammAnrede), 0, 0);
    names->addWidget(fieldLabel(Label::lblStammTitel, Field::edStammTitel), 0, 1);
    names->addWidget(fieldLabel(Label::lblStammVorname, Field::edStammVorname), 0, 2);
    names->addWidget(fieldLabel(Label::lblStammNachname, Field::edStammNachname), 0, 3);
    names->addWidget(field(Field::cmbStammAnrede), 1, 0);
    names->addWidget(field(Field::edStammTitel), 1, 1);
    names->addWidget(field(Field::edStammVorname), 1, 2);
    names->addWidget(field(Field::edStammNachname), 1, 3);
    names->setColumnStretch(0, 2);
    names->setColumnStretch(1, 2);
    names->setColumnStretch(2, 6);
    names->setColumnStretch(3, 6);
    grid->addWidget(mark("Label13"), row + 1, 0);
    grid->addLayout(names, row, 1, 2, 1);
    row += 2;
}

// The address fields one below the other, each below its label, with the star of a mandatory one left of it.
void SheetBuilder::addAddressRows(QGridLayout* grid, int& row)
{
    struct Row
    {
        Label label;
        Field edit;
        const char* markName;
        bool narrow;
    };
    const Row rows[] = {
        {Label::lblStammAbteilungBereich, Field::edStammAbteilungBereich, nullptr, false},
        {Label::lblStammStrasse, Field::edStammStrasse, "Label14", false},
        {Label::lblStammPLZ, Field::edStammPLZ, "Label15", true},
        {Label::lblStammOrt, Field::edStammOrt, "Label18", false},
        {Label::lblStammTelefon, Field::edStammTelefon, "Label19", true},
        {Label::lblStammFax, Field::edStammFax, nullptr, true},
        {Label::lblStammEMail, Field::edStammEMail, "Label20", false},
    };
    for (const Row& r : rows) {
        grid->setRowMinimumHeight(row++, 4);
        grid->addWidget(fieldLabel(r.label, r.edit), row++, 1);
        if (r.markName) {
            grid->addWidget(mark(r.markName), row, 0);
        }
        QWidget* edit = field(r.edit);
        if (r.narrow) {
            edit->setMaximumWidth(narrowEditWidth);
            grid->addWidget(edit, row++, 1, Qt::AlignLeft);
        } else {
            grid->addWidget(edit, row++, 1);
        }
    }
}

void SheetBuilder::buildFreitext(Label caption, Label always, Field memo)
{
    auto* layout = new QVBoxLayout(m_sheet);
    auto* head = new QHBoxLayout;
    head->addWidget(fieldLabel(caption, memo), 1);
    head->addWidget(label(always, true), 0, Qt::AlignTop);
    layout->addLayout(head);
    layout->addWidget(field(memo), 1);
}

void SheetBuilder::buildHintergrund()
{
    auto* layout = new QVBoxLayout(m_sheet);
    layout->setSpacing(4);
    addChoiceGroup(layout, Label::lblHintergrundAnfrageAuswahl, Label::lblHintergrundKatAnfrage, categoryGroup());
    layout->addSpacing(10);
    ChoiceGroupBox* reason = addChoiceGroup(layout, Label::lblHintergrundSachverhaltAuswahl,
                                            Label::lblHintergrundKatSachverhalt, reasonGroup());

    layout->addSpacing(10);
    auto* assurance = static_cast<QAbstractButton*>(field(Field::cbHintergrundKeinStreitfall));
    layout->addWidget(assurance);
    // The reasons of a dispute close the assurance; whoever hears the reasons hears that too.
    reason->watch(assurance);
    layout->addStretch(1);
}

ChoiceGroupBox* SheetBuilder::addChoiceGroup(QVBoxLayout* layout, Label instruction, Label question,
                                             const ChoiceGroup& group)
{
    // The instruction and the question belong to the group, so that a screen reader reads them on entering it;
    // on the screen the group adds nothing.
    auto* box = new ChoiceGroupBox(labelCaption(question), m_sheet);
    auto* inner = new QVBoxLayout(box);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(layout->spacing());
    inner->addWidget(label(instruction, true));
    inner->addWidget(label(question));
    for (Field choice : group.choices) {
        inner->addWidget(field(choice));
    }
    // "Sonstiges" and its memo share a row, the memo taking the room right of the choice.
    auto* sonstiges = new QHBoxLayout;
    auto* other = static_cast<QAbstractButton*>(field(group.sonstiges));
    sonstiges->addWidget(other, 0, Qt::AlignTop);
    // Both groups end in a "Sonstiges"; each says which question it answers.
    other->setAccessibleDescription(labelCaption(question));
    QWidget* memo = field(group.sonstigesMemo);
    memo->setFixedHeight(sonstigesMemoHeight);
    // The two free-text memos of the "Sonstiges" choices have no label of their own.
    memo->setAccessibleName(utf8(group.sonstigesMemoSpoken));
    sonstiges->addWidget(memo, 1);
    inner->addLayout(sonstiges);
    for (Field choice : group.allChoices()) {
        box->watch(static_cast<QAbstractButton*>(field(choice)));
    }
    layout->addWidget(box);
    return box;
}

void SheetBuilder::buildRelevanz()
{
    auto* layout = new QVBoxLayout(m_sheet);
    layout->setSpacing(4);
    layout->addWidget(label(Label::lblRelevanzImmerAusfuellen, true));
    layout->addSpacing(6);
    layout->addWidget(label(Label::lblRelevanzAnzahlFaelle));
    auto* counts = new QHBoxLayout;
    QLabel* diesesJahr = fieldLabel(Label::lblRelevanzDiesesJahr, Field::edRelevanzAnzahlDiesesJahr);
    QLabel* vorherigesJahr = fieldLabel(Label::lblRelevanzVorherigesJahr, Field::edRelevanzAnzahlVorherigesJahr);
    counts->addWidget(diesesJahr);
    counts->addWidget(field(Field::edRelevanzAnzahlDiesesJahr), 1);
    counts->addSpacing(16);
    counts->addWidget(vorherigesJahr);
    counts->addWidget(field(Field::edRelevanzAnzahlVorherigesJahr), 1);
    layout->addLayout(counts);
    layout->addSpacing(6);

    auto* kliniken = new QHBoxLayout;
    kliniken->addWidget(fieldLabel(Label::lblRelevanzAnzahlKliniken, Field::edRelevanzAnzahlKliniken), 1);
    field(Field::edRelevanzAnzahlKliniken)->setFixedWidth(narrowEditWidth);
    kliniken->addWidget(field(Field::edRelevanzAnzahlKliniken));
    layout->addLayout(kliniken);
    layout->addSpacing(6);

    layout->addWidget(fieldLabel(Label::lblRelevanzPexalSystem, Field::memRelevanzPexalSystem));
    layout->addWidget(field(Field::memRelevanzPexalSystem), 1);
}

void SheetBuilder::buildDokumente()
{
    auto* layout = new QVBoxLayout(m_sheet);
    layout->setSpacing(4);
    const struct
    {
        Label sentence;
        Label shortLabel;
        Field memo;
    } blocks[] = {
        {Label::lblDokumenteRelevant, Label::lblDokumente, Field::memDokumente},
        {Label::lblDokumenteRelevantPerPost, Label::lblDokumentePerPost, Field::memDokumentePerPost},
    };
    for (const auto& block : blocks) {
        // The sentence tells the two memos apart; the short label "Dokumente" leads to the same memo.
        layout->addWidget(fieldLabel(block.sentence, block.memo));
        QLabel* shortLabel = label(block.shortLabel);
        shortLabel->setBuddy(field(block.memo));
        layout->addWidget(shortLabel);
        layout->addWidget(field(block.memo), 1);
        layout->addSpacing(8);
    }
    layout->addWidget(field(Field::cbDokumenteAnonymisiert));
}
