#include "file/InquiryWriter.h"

#include "core/LumoraError.h"
#include "file/DiskSync.h"
#include "file/InquiryFormat.h"
#include "file/SaveFile.h"
#include "file/XmlChars.h"
#include "form/AnfrageNotebook.h"
#include "form/FieldAccess.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>

#include <algorithm>
#include <optional>

namespace {

// Where a text goes decides which characters need a reference: a memo keeps its CR LF line breaks as they are, so
// that its further lines start at the left margin; any other line break, and in an attribute also a tab, is
// written as a character reference, since the reader would otherwise turn it into LF or a blank.
enum class Context { Memo, Text, Attribute };

template <qsizetype N> char* put(char* out, const char (&bytes)[N])
{
    return std::copy(bytes, bytes + N - 1, out);
}

char* putUtf8(char* out, char32_t c)
{
    if (c < 0x80) {
        *out++ = char(c);
    } else if (c < 0x800) {
        *out++ = char(0xC0 | (c >> 6));
        *out++ = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = char(0xE0 | (c >> 12));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    } else {
        *out++ = char(0xF0 | (c >> 18));
        *out++ = char(0x80 | ((c >> 12) & 0x3F));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    }
    return out;
}

// Writes text as escaped UTF-8 from out on; at most MaxBytesPerUnit bytes for each UTF-16 code unit of text.
constexpr qsizetype MaxBytesPerUnit = 6; // "&quot;"

char* putEscaped(char* out, QStringView text, Context context)
{
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        char32_t c = text[i].unicode();
        switch (c) {
        case '&':
            out = put(out, "&amp;");
            continue;
        case '<':
            out = put(out, "&lt;");
            continue;
        case '>':
            out = put(out, "&gt;");
            continue;
        case '"':
            out = context == Context::Attribute ? put(out, "&quot;") : put(out, "\"");
            continue;
        case '\t':
            out = context == Context::Attribute ? put(out, "&#9;") : put(out, "\t");
            continue;
        case '\n':
            out = put(out, "&#10;");
            continue;
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
            // A memo's line breaks as its document holds them.
            if (context == Context::Memo) {
                out = put(out, "\r\n");
                continue;
            }
            break;
        case '\r':
            if (context == Context::Memo && i + 1 < size && text[i + 1] == QLatin1Char('\n')) {
                out = put(out, "\r\n");
                ++i;
            } else {
                out = put(out, "&#13;");
            }
            continue;
        default:
            break;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < size && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(char16_t(c), text[++i].unicode());
        }
        if (isXmlChar(c)) {
            out = putUtf8(out, c);
        } else {
            *out++ = '?';
        }
    }
    return out;
}

void appendEscaped(QByteArray& out, QStringView text, Context context)
{
    // In pieces, so that a long memo needs no room for its worst case at once; a piece never ends between the
    // two halves of a surrogate pair or of a CR LF.
    constexpr qsizetype PieceSize = 16 * 1024;
    qsizetype begin = 0;
    while (begin < text.size()) {
        qsizetype end = std::min(text.size(), begin + PieceSize);
        if (end < text.size() && (text[end - 1].isHighSurrogate() || text[end - 1] == QLatin1Char('\r'))) {
            ++end;
        }
        const qsizetype used = out.size();
        out.resize(used + (end - begin) * MaxBytesPerUnit);
        char* last = putEscaped(out.data() + used, text.sliced(begin, end - begin), context);
        out.resize(last - out.constData());
        begin = end;
    }
}

void appendIndent(QByteArray& out, int level)
{
    out.append(2 * level, ' ');
}

void appendStartTag(QByteArray& out, int level, const char* element, const QString& name)
{
    appendIndent(out, level);
    out.append('<').append(element).append(' ').append(InquiryFormat::NameAttribute).append("=\"");
    appendEscaped(out, name, Context::Attribute);
    out.append("\">\r\n");
}

void appendEndTag(QByteArray& out, int level, const char* element)
{
    appendIndent(out, level);
    out.append("</").append(element).append(">\r\n");
}

// A field that holds a text: the element with one Text element, written in one piece.
void appendTextField(QByteArray& out, const QByteArray& element, const QString& name, const QString& text,
                     Context context)
{
    appendStartTag(out, 2, element.constData(), name);
    appendIndent(out, 3);
    out.append('<').append(InquiryFormat::Text).append('>');
    appendEscaped(out, text, context);
    out.append("</").append(InquiryFormat::Text).append(">\r\n");
    appendEndTag(out, 2, element.constData());
}

// A field that holds its value in an attribute: one empty-element tag.
void appendValueField(QByteArray& out, const QByteArray& element, const QString& name, const QString& value)
{
    appendIndent(out, 2);
    out.append('<').append(element).append(' ').append(InquiryFormat::NameAttribute).append("=\"");
    appendEscaped(out, name, Context::Attribute);
    out.append("\" ").append(InquiryFormat::ValueAttribute).append("=\"");
    appendEscaped(out, value, Context::Attribute);
    out.append("\"/>\r\n");
}

void WriteSheet(QByteArray& out, const InquiryValues::Sheet& sheet)
{
    appendStartTag(out, 1, InquiryFormat::Panel, sheet.name);
    for (const InquiryValues::Value& field : sheet.fields) {
        const QByteArray element = fieldKindName(field.kind).toLatin1();
        switch (field.kind) {
        case FieldKind::Edit:
            appendTextField(out, element, field.name, field.value, Context::Text);
            break;
        case FieldKind::Memo:
            appendTextField(out, element, field.name, field.value, Context::Memo);
            break;
        case FieldKind::ComboBox:
        case FieldKind::CheckBox:
        case FieldKind::RadioButton:
            appendValueField(out, element, field.name, field.value);
            break;
        }
    }
    appendEndTag(out, 1, InquiryFormat::Panel);
}

QString saveFailed(const QString& fileName, const QString& reason)
{
    return QCoreApplication::translate("InquiryWriter", "Die Datei %1 kann nicht gespeichert werden:\n%2")
        .arg(QDir::toNativeSeparators(fileName), reason);
}

} // namespace

InquiryValues TakeInquiryValues(const AnfrageNotebook& notebook)
{
    return TakeInquiryValues(notebook, fieldText);
}

InquiryValues TakeInquiryValues(const AnfrageNotebook& notebook, const std::function<QString(const QWidget*)>& textOf)
{
    InquiryValues values;
    for (int index = 1; index < notebook.count(); ++index) {
        InquiryValues::Sheet& sheet = values.sheets.emplaceBack();
        sheet.name = notebook.sheet(index)->objectName();
        for (const QWidget* field : notebook.sheetFields(index)) {
            const auto kind = fieldKindOf(field);
            if (!kind) {
                continue;
            }
            const bool checkable = *kind == FieldKind::CheckBox || *kind == FieldKind::RadioButton;
            const QString value = !checkable            ? textOf(field)
                                  : fieldChecked(field) ? QLatin1String(InquiryFormat::Checked)
                                                        : QLatin1String(InquiryFormat::Unchecked);
            sheet.fields.append({*kind, field->objectName(), value});
        }
    }
    return values;
}

QByteArray InquiryXml(const InquiryValues& values)
{
    QByteArray out;
    out.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
    out.append('<').append(InquiryFormat::Root);
    out.append(' ').append(InquiryFormat::XmlnsAttribute).append("=\"").append(InquiryFormat::Namespace).append('"');
    out.append(' ').append(InquiryFormat::VersionAttribute).append("=\"").append(InquiryFormat::Version);
    out.append("\">\r\n");
    for (const InquiryValues::Sheet& sheet : values.sheets) {
        WriteSheet(out, sheet);
    }
    out.append("</").append(InquiryFormat::Root).append(">\r\n");
    return out;
}

QByteArray InquiryXml(const AnfrageNotebook& notebook)
{
    return InquiryXml(TakeInquiryValues(notebook));
}

void SaveInquiry(const AnfrageNotebook& notebook, QIODevice& device)
{
    auto* saveFile = qobject_cast<QSaveFile*>(&device);
    std::optional<QString> failure = writeAll(device, InquiryXml(notebook));
    if (failure && saveFile) {
        saveFile->cancelWriting();
    } else if (!failure && saveFile) {
        failure = commitSaveFile(*saveFile);
    } else if (auto* file = qobject_cast<QFileDevice*>(&device); !failure && file) {
        failure = flushFile(*file);
    }
    if (failure) {
        throw LumoraError(*failure);
    }
}

void SaveInquiryFile(const AnfrageNotebook& notebook, const QString& fileName)
{
    SaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        throw LumoraError(saveFailed(fileName, file.errorString()));
    }
    std::optional<QString> failure = writeAll(file.device(), InquiryXml(notebook));
    if (!failure) {
        failure = file.commit();
    }
    if (failure) {
        throw LumoraError(saveFailed(fileName, *failure));
    }
}
