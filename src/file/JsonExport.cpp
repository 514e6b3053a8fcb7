#include "file/JsonExport.h"

#include "form/AnfrageNotebook.h"
#include "form/FieldAccess.h"
#include "form/MemoEdit.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// The memos whose colour the rules of sheet 5 set: those of the two "Sonstiges" choices.
bool showsColor(const AnfrageNotebook& notebook, const QWidget* field)
{
    return field == notebook.field(categoryGroup().sonstigesMemo) ||
           field == notebook.field(reasonGroup().sonstigesMemo);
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
QByteArray fieldLine(const AnfrageNotebook& notebook, const QWidget* field, FieldKind kind)
{
    QByteArray line =
        "{\"name\": " + quoted(field->objectName()) + ", \"kind\": " + quoted(fieldKindName(kind)) + ", \"value\": ";
    if (kind == FieldKind::CheckBox || kind == FieldKind::RadioButton) {
        line += boolean(fieldChecked(field));
    } else {
        line += quoted(fieldText(field));
    }
    line += ", \"enabled\": " + boolean(field->isEnabled());
    if (kind == FieldKind::Memo && showsColor(notebook, field)) {
        line += ", \"color\": " + quoted(static_cast<const MemoEdit*>(field)->color().name());
    }
    return line + '}';
}

} // namespace

QByteArray InquiryJson(const AnfrageNotebook& notebook)
{
    QByteArray json = "{\n  \"sheets\": [\n";
    for (int sheet = 1; sheet < notebook.count(); ++sheet) {
        json += "    {\n      \"name\": " + quoted(notebook.sheet(sheet)->objectName()) + ",\n      \"fields\": [\n";
        QByteArrayList lines;
        for (const QWidget* field : notebook.sheetFields(sheet)) {
            if (const auto kind = fieldKindOf(field)) {
                lines << "        " + fieldLine(notebook, field, *kind);
            }
        }
        json += lines.join(",\n") + "\n      ]\n    }" + (sheet + 1 < notebook.count() ? ",\n" : "\n");
    }
    return json + "  ]\n}\n";
}
