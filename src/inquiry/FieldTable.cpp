#include "inquiry/FieldTable.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<SheetDef, SheetCount> sheets{{
    {"tsAusfuellhinweis", "Ausfüllhinweis"},
    {"tsStamm", "1. Stammformblatt"},
    {"tsProblembeschreibung", "2. Problembeschreibung"},
    {"tsLoesung", "3. Lösungsansatz"},
    {"tsAltLoesung", "4. alternative Lösung"},
    {"tsHintergrund", "5. Hintergrund"},
    {"tsRelevanz", "6. Relevanz"},
    {"tsDokumente2", "7. Dokumente"},
}};

using F = Field;
using K = FieldKind;
constexpr ChangeReport Flag = ChangeReport::Flag;
constexpr ChangeReport Rule = ChangeReport::Rule;
constexpr bool Required = true;
constexpr bool Optional = false;
constexpr CaptionWrap Wraps = CaptionWrap::Wraps;

constexpr std::array<FieldDef, FieldCount> fields{{
    {F::edStammAbteilungBereich, 1, "edStammAbteilungBereich", K::Edit, nullptr, 5, Flag},
    {F::cmbStammAnrede, 1, "cmbStammAnrede", K::ComboBox, nullptr, 1, Flag},
    {F::edStammTitel, 1, "edStammTitel", K::Edit, nullptr, 2, Flag},
    {F::edStammVorname, 1, "edStammVorname", K::Edit, nullptr, 3, Flag, Required},
    {F::edStammNachname, 1, "edStammNachname", K::Edit, nullptr, 4, Flag, Required},
    {F::edStammStrasse, 1, "edStammStrasse", K::Edit, nullptr, 6, Flag, Required},
    {F::edStammPLZ, 1, "edStammPLZ", K::Edit, nullptr, 7, Flag, Required},
    {F::edStammOrt, 1, "edStammOrt", K::Edit, nullptr, 8, Flag, Required},
    {F::edStammTelefon, 1, "edStammTelefon", K::Edit, nullptr, 9, Flag, Required},
    {F::edStammFax, 1, "edStammFax", K::Edit, nullptr, 10, Flag},
    {F::edStammInstitution, 1, "edStammInstitution", K::Edit, nullptr, 0, Flag, Required},
    {F::edStammEMail, 1, "edStammEMail", K::Edit, nullptr, 11, Flag, Required},

    {F::memProblembeschreibung, 2, "memProblembeschreibung", K::Memo, nullptr, 0, Flag, Required},
    {F::memLoesungsansatz, 3, "memLoesungsansatz", K::Memo, nullptr, 0, Flag, Required},
    {F::memAltLoesungsansatz, 4, "memAltLoesungsansatz", K::Memo, nullptr, 0, Flag, Required},

    {F::memHintergrundSonstigesKategorie, 5, "memHintergrundSonstigesKategorie", K::Memo, nullptr, 0, Flag},
    {F::cbHintergrundStrittigerSachverhalt, 5, "cbHintergrundStrittigerSachverhalt", K::CheckBox,
     "strittiger Sachverhalt", 1, Rule},
    {F::cbHintergrundAktuellerRechtsstreit, 5, "cbHintergrundAktuellerRechtsstreit", K::CheckBox,
     "aktueller Rechtsstreit", 2, Rule},
    {F::cbHintergrundEinzelfall, 5, "cbHintergrundEinzelfall", K::CheckBox, "schwierig zu kodierender Einzelfall", 3,
     Rule},
    {F::cbHintergrundHaeufigerSachverhalt, 5, "cbHintergrundHaeufigerSachverhalt", K::CheckBox,
     "schwierig zu kodierender häufig auftretender Sachverhalt", 4, Rule},
    {F::cbHintergrundSonstigesSachverhalt, 5, "cbHintergrundSonstigesSachverhalt", K::CheckBox, "Sonstiges", 5, Rule},
    {F::memHintergrundSonstigesSachverhalt, 5, "memHintergrundSonstigesSachverhalt", K::Memo, nullptr, 6, Flag},
    {F::cbHintergrundKeinStreitfall, 5, "cbHintergrundKeinStreitfall", K::CheckBox,
     "Es wird versichert, dass zum angefragten Sachverhalt kein Streitfall/Rechtsstreit anhängig ist.", 7, Flag,
     Optional, Wraps},
    {F::rbHintergrundKodierung, 5, "rbHintergrundKodierung", K::RadioButton, "Kodierung", 8, Rule},
    {F::rbHintergrundZusatzentgelt, 5, "rbHintergrundZusatzentgelt", K::RadioButton, "Zusatzentgelt", 9, Rule},
    {F::rbHintergrundAbrechnung, 5, "rbHintergrundAbrechnung", K::RadioButton, "Abrechnung", 10, Rule},
    {F::rbHintergrundGruppierung, 5, "rbHintergrundGruppierung", K::RadioButton, "Gruppierung", 11, Rule},
    {F::rbHintergrundKategorieSonstiges, 5, "rbHintergrundKategorieSonstiges", K::RadioButton, "Sonstiges", 12, Rule},

    {F::memRelevanzPexalSystem, 6, "memRelevanzPexalSystem", K::Memo, nullptr, 3, Flag, Required},
    {F::edRelevanzAnzahlDiesesJahr, 6, "edRelevanzAnzahlDiesesJahr", K::Edit, nullptr, 0, Flag, Required},
    {F::edRelevanzAnzahlVorherigesJahr, 6, "edRelevanzAnzahlVorherigesJahr", K::Edit, nullptr, 1, Flag, Required},
    {F::edRelevanzAnzahlKliniken, 6, "edRelevanzAnzahlKliniken", K::Edit, nullptr, 2, Flag, Required},

    {F::memDokumente, 7, "memDokumente", K::Memo, nullptr, 0, Flag},
    {F::memDokumentePerPost, 7, "memDokumentePerPost", K::Memo, nullptr, 1, Flag},
    {F::cbDokumenteAnonymisiert, 7, "cbDokumenteAnonymisiert", K::CheckBox,
     "Sämtliche Patientendaten der vorliegenden Anfrage wurden vor der Übermittlung an das Talvor anonymisiert", 2,
     Flag, Optional, Wraps},
}};

// Each row stands at the position of its Field value, so that a Field indexes the table.
constexpr bool rowsInFieldOrder()
{
    for (int i = 0; i < FieldCount; ++i) {
        if (fieldIndex(fields[i].field) != i) {
            return false;
        }
    }
    return true;
}
static_assert(rowsInFieldOrder(), "the rows of the field table are not in the order of enum Field");
static_assert(fieldIndex(Field::cbDokumenteAnonymisiert) + 1 == FieldCount);

// The "Sonstiges" choice closes each group, and its memo follows it in the keyboard order.
constexpr ChoiceGroup categories{
    FieldKind::RadioButton,
    {F::rbHintergrundKodierung, F::rbHintergrundZusatzentgelt, F::rbHintergrundAbrechnung, F::rbHintergrundGruppierung},
    F::rbHintergrundKategorieSonstiges,
    F::memHintergrundSonstigesKategorie,
    "Sonstige Kategorie der Anfrage",
};

constexpr ChoiceGroup reasons{
    FieldKind::CheckBox,
    {F::cbHintergrundStrittigerSachverhalt, F::cbHintergrundAktuellerRechtsstreit, F::cbHintergrundEinzelfall,
     F::cbHintergrundHaeufigerSachverhalt},
    F::cbHintergrundSonstigesSachverhalt,
    F::memHintergrundSonstigesSachverhalt,
    "Sonstiger Grund der Anfrage",
};

constexpr bool groupOnSheet5(const ChoiceGroup& group)
{
    for (Field choice : group.allChoices()) {
        if (fields[fieldIndex(choice)].kind != group.kind || fields[fieldIndex(choice)].sheet != 5) {
            return false;
        }
    }
    return fields[fieldIndex(group.sonstigesMemo)].kind == FieldKind::Memo;
}
static_assert(groupOnSheet5(categories) && groupOnSheet5(reasons));

} // namespace

QString fieldKindName(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Edit:
        return QStringLiteral("Edit");
    case FieldKind::Memo:
        return QStringLiteral("Memo");
    case FieldKind::CheckBox:
        return QStringLiteral("CheckBox");
    case FieldKind::ComboBox:
        return QStringLiteral("ComboBox");
    case FieldKind::RadioButton:
        return QStringLiteral("RadioButton");
    }
    return {};
}

std::span<const SheetDef> sheetDefs()
{
    return sheets;
}

std::span<const FieldDef> fieldDefs()
{
    return fields;
}

std::span<const FieldDef> fieldDefs(int sheet)
{
    auto first = std::find_if(fields.begin(), fields.end(), [sheet](const FieldDef& f) { return f.sheet == sheet; });
    auto last = std::find_if(first, fields.end(), [sheet](const FieldDef& f) { return f.sheet != sheet; });
    return {first, last};
}

const FieldDef& fieldDef(Field field)
{
    return fields[fieldIndex(field)];
}

const FieldDef* fieldDef(QStringView name)
{
    auto it =
        std::find_if(fields.begin(), fields.end(), [name](const FieldDef& f) { return name == QLatin1String(f.name); });
    return it == fields.end() ? nullptr : &*it;
}

QString fieldName(Field field)
{
    return QLatin1String(fieldDef(field).name);
}

QList<const FieldDef*> fieldsInTabOrder(int sheet)
{
    QList<const FieldDef*> order;
    for (const FieldDef& entry : fieldDefs(sheet)) {
        order.append(&entry);
    }
    std::sort(order.begin(), order.end(), [](const FieldDef* a, const FieldDef* b) { return a->tab < b->tab; });
    return order;
}

const ChoiceGroup& categoryGroup()
{
    return categories;
}

const ChoiceGroup& reasonGroup()
{
    return reasons;
}
