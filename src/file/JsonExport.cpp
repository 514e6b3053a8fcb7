#include "file/JsonExport.h"

#include "inquiry/Inquiry.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// The memos whose colour the rules of sheet 5 set: those of the two "Sonstiges" choices.
bool showsColor(Field field)
{
    return field == categoryGroup().sonstigesMemo || field == reasonGroup().sonstigesMemo;
}

// A JSON string with Qt's escaping. Qt writes the C1 controls (U+0080 to U+009F) as they are, and a terminal that
// shows the output would take some of them for commands; they are escaped like the C0 controls.
QByteArray quoted(const QString& text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    const QByteArrayView string(array.constData() + 1, array.size() - 2);
    QByteArray result;
    result.reserve(string.size());
    for (qsizetype i = 0; i < string.size(); ++i) {
        const auto next = i + 1 < string.size() ? uchar(string[i + 1]) : 0;
        if (uchar(string[i]) == 0xC2 && next >= 0x80 && next <= 0x9F) {
            result += "\\u00" + QByteArray::number(next, 16);
            ++i;
        } else {
            result += string[i];
        }
    }
    return result;
}

QByteArray boolean(bool value)
{
    return value ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
}

// One field on one line, its keys in a fixed order, so that the output reads well and greps well.
QByteArray fieldLine(const Inquiry& inquiry, const FieldDef& field)
{
    QByteArray line = "{\"name\": " + quoted(QLatin1String(field.name)) +
                      ", \"kind\": " + quoted(fieldKindName(field.kind)) + ", \"value\": ";
    if (field.kind == FieldKind::CheckBox || field.kind == FieldKind::RadioButton) {
        line += boolean(inquiry.isChecked(field.field));
    } else {
        line += quoted(inquiry.text(field.field));
    }
    line += ", \"enabled\": " + boolean(inquiry.isEnabled(field.field));
    if (showsColor(field.field)) {
        line += ", \"color\": " + quoted(shadeName(inquiry.shade(field.field)));
    }
    return line + '}';
}

} // namespace

QByteArray inquiryJson(const Inquiry& inquiry)
{
    QByteArray json = "{\n  \"sheets\": [\n";
    for (int sheet = 1; sheet < SheetCount; ++sheet) {
        json += "    {\n      \"name\": " + quoted(QLatin1String(sheetDefs()[sheet].name)) + ",\n      \"fields\": [\n";
        QByteArrayList lines;
        for (const FieldDef& field : fieldDefs(sheet)) {
            lines << "        " + fieldLine(inquiry, field);
        }
        json += lines.join(",\n") + "\n      ]\n    }" + (sheet + 1 < SheetCount ? ",\n" : "\n");
    }
    return json + "  ]\n}\n";
}
