#include "file/JsonExport.h"

#include "form/AnfrageNotebook.h"
#include "form/FieldAccess.h"
#include "form/MemoEdit.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The memos whose colour the rules of sheet 5 set.
bool showsColor(const QWidget* field)
{
    const QString name = field->objectName();
    return name == QLatin1String("memHintergrundSonstigesKategorie") ||
           name == QLatin1String("memHintergrundSonstigesSachverhalt");
}

QJsonObject fieldJson(const QWidget* field, FieldKind kind)
{
    QJsonObject object{
        {QStringLiteral("name"), field->objectName()},
        {QStringLiteral("kind"), fieldKindName(kind)},
        {QStringLiteral("enabled"), field->isEnabled()},
    };
    if (kind == FieldKind::CheckBox || kind == FieldKind::RadioButton) {
        object.insert(QStringLiteral("value"), fieldChecked(field));
    } else {
        object.insert(QStringLiteral("value"), fieldText(field));
    }
    if (kind == FieldKind::Memo && showsColor(field)) {
        object.insert(QStringLiteral("color"), static_cast<const MemoEdit*>(field)->color().name());
    }
    return object;
}

} // namespace

QByteArray InquiryJson(const AnfrageNotebook& notebook)
{
    QJsonArray sheets;
    for (int sheet = 1; sheet < notebook.count(); ++sheet) {
        QJsonArray fields;
        for (const QWidget* field : notebook.sheetFields(sheet)) {
            if (const auto kind = fieldKindOf(field)) {
                fields.append(fieldJson(field, *kind));
            }
        }
        sheets.append(QJsonObject{{QStringLiteral("name"), notebook.sheet(sheet)->objectName()},
                                  {QStringLiteral("fields"), fields}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("sheets"), sheets}}).toJson(QJsonDocument::Indented);
}
