#include "form/FieldTable.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<SheetSpec, SheetCount> sheets{{
    {"tsAusfuellhinweis", "Ausfüllhinweis"},
    {"tsStamm", "1. Stammformblatt"},
    {"tsProblembeschreibung", "2. Problembeschreibung"},
    {"tsLoesung", "3. Lösungsansatz"},
    {"tsAltLoesung", "4. alternative Lösung"},
    {"tsHintergrund", "5. Hintergrund"},
    {"tsRelevanz", "6. Relevanz"},
    {"tsDokumente2", "7. Dokumente"},
}};

using K = FieldKind;
constexpr ChangeReport Flag = ChangeReport::Flag;
constexpr ChangeReport Rule = ChangeReport::Rule;
constexpr bool Required = true;

constexpr std::array<FieldSpec, 35> fields{{
    {1, "edStammAbteilungBereich", K::Edit, nullptr, 5, Flag},
    {1, "cmbStammAnrede", K::ComboBox, nullptr, 1, Flag},
    {1, "edStammTitel", K::Edit, nullptr, 2, Flag},
    {1, "edStammVorname", K::Edit, nullptr, 3, Flag, Required},
    {1, "edStammNachname", K::Edit, nullptr, 4, Flag, Required},
    {1, "edStammStrasse", K::Edit, nullptr, 6, Flag, Required},
    {1, "edStammPLZ", K::Edit, nullptr, 7, Flag, Required},
    {1, "edStammOrt", K::Edit, nullptr, 8, Flag, Required},
    {1, "edStammTelefon", K::Edit, nullptr, 9, Flag, Required},
    {1, "edStammFax", K::Edit, nullptr, 10, Flag},
    {1, "edStammInstitution", K::Edit, nullptr, 0, Flag, Required},
    {1, "edStammEMail", K::Edit, nullptr, 11, Flag, Required},

    {2, "memProblembeschreibung", K::Memo, nullptr, 0, Flag, Required},
    {3, "memLoesungsansatz", K::Memo, nullptr, 0, Flag, Required},
    {4, "memAltLoesungsansatz", K::Memo, nullptr, 0, Flag, Required},

    {5, "memHintergrundSonstigesKategorie", K::Memo, nullptr, 0, Flag},
    {5, "cbHintergrundStrittigerSachverhalt", K::CheckBox, "strittiger Sachverhalt", 1, Rule},
    {5, "cbHintergrundAktuellerRechtsstreit", K::CheckBox, "aktueller Rechtsstreit", 2, Rule},
    {5, "cbHintergrundEinzelfall", K::CheckBox, "schwierig zu kodierender Einzelfall", 3, Rule},
    {5, "cbHintergrundHaeufigerSachverhalt", K::CheckBox, "schwierig zu kodierender häufig auftretender Sachverhalt", 4,
     Rule},
    {5, "cbHintergrundSonstigesSachverhalt", K::CheckBox, "Sonstiges", 5, Rule},
    {5, "memHintergrundSonstigesSachverhalt", K::Memo, nullptr, 6, Flag},
    {5, "cbHintergrundKeinStreitfall", K::CheckBox,
     "Es wird versichert, dass zum angefragten Sachverhalt kein Streitfall/Rechtsstreit anhängig ist.", 7, Flag},
    {5, "rbHintergrundKodierung", K::RadioButton, "Kodierung", 8, Rule},
    {5, "rbHintergrundZusatzentgelt", K::RadioButton, "Zusatzentgelt", 9, Rule},
    {5, "rbHintergrundAbrechnung", K::RadioButton, "Abrechnung", 10, Rule},
    {5, "rbHintergrundGruppierung", K::RadioButton, "Gruppierung", 11, Rule},
    {5, "rbHintergrundKategorieSonstiges", K::RadioButton, "Sonstiges", 12, Rule},

    {6, "memRelevanzPexalSystem", K::Memo, nullptr, 3, Flag, Required},
    {6, "edRelevanzAnzahlDiesesJahr", K::Edit, nullptr, 0, Flag, Required},
    {6, "edRelevanzAnzahlVorherigesJahr", K::Edit, nullptr, 1, Flag, Required},
    {6, "edRelevanzAnzahlKliniken", K::Edit, nullptr, 2, Flag, Required},

    {7, "memDokumente", K::Memo, nullptr, 0, Flag},
    {7, "memDokumentePerPost", K::Memo, nullptr, 1, Flag},
    {7, "cbDokumenteAnonymisiert", K::CheckBox,
     "Sämtliche Patientendaten der vorliegenden Anfrage wurden vor der Übermittlung an das Talvor anonymisiert", 2,
     Flag},
}};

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

std::span<const SheetSpec> sheetSpecs()
{
    return sheets;
}

std::span<const FieldSpec> fieldSpecs()
{
    return fields;
}

std::span<const FieldSpec> fieldSpecs(int sheet)
{
    auto first = std::find_if(fields.begin(), fields.end(), [sheet](const FieldSpec& f) { return f.sheet == sheet; });
    auto last = std::find_if(first, fields.end(), [sheet](const FieldSpec& f) { return f.sheet != sheet; });
    return {first, last};
}

const FieldSpec* fieldSpec(QStringView name)
{
    auto it = std::find_if(fields.begin(), fields.end(),
                           [name](const FieldSpec& f) { return name == QLatin1String(f.name); });
    return it == fields.end() ? nullptr : &*it;
}

QList<const FieldSpec*> fieldsInTabOrder(int sheet)
{
    QList<const FieldSpec*> order;
    for (const FieldSpec& entry : fieldSpecs(sheet)) {
        order.append(&entry);
    }
    std::sort(order.begin(), order.end(), [](const FieldSpec* a, const FieldSpec* b) { return a->tab < b->tab; });
    return order;
}
