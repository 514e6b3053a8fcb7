#include "file/InquiryWriter.h"

#include "core/DiskSync.h"
#include "core/LumoraError.h"
#include "core/SaveFile.h"
#include "file/InquiryFormat.h"
#include "file/XmlChars.h"
#include "inquiry/Inquiry.h"

#include <QCoreApplication>
#include <QDir>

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

// The writer escapes and encodes in one pass, straight into the file's bytes. bench_file measured the whole file
// (CPU time, memo of 100 KB / 1 MB / 10 MB): this encoder 0.21 / 1.5 / 16 ms; escaping into a QString and
// converting it with QString::toUtf8() 0.42 / 4.1 / 245 ms; QXmlStreamWriter 0.58 / 5.5 / 260 ms. Two to fifteen
// times faster (the large memo's copies as QString cost the most) is worth these few lines. QXmlStreamWriter could
// not write these bytes anyway: it writes a quote in text as "&quot;", leaves a lone CR or LF in text as it is,
// which the reader would take for LF, and stops at a character that XML cannot carry.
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

void WriteSheet(QByteArray& out, const Inquiry& inquiry, int sheet)
{
    appendStartTag(out, 1, InquiryFormat::Panel, QLatin1String(sheetDefs()[sheet].name));
    for (const FieldDef& field : fieldDefs(sheet)) {
        const QByteArray element = fieldKindName(field.kind).toLatin1();
        const QString name = QLatin1String(field.name);
        switch (field.kind) {
        case FieldKind::Edit:
            appendTextField(out, element, name, inquiry.text(field.field), Context::Text);
            break;
        case FieldKind::Memo:
            appendTextField(out, element, name, inquiry.text(field.field), Context::Memo);
            break;
        case FieldKind::ComboBox:
            appendValueField(out, element, name, inquiry.text(field.field));
            break;
        case FieldKind::CheckBox:
        case FieldKind::RadioButton:
            appendValueField(
                out, element, name,
                QLatin1String(inquiry.isChecked(field.field) ? InquiryFormat::Checked : InquiryFormat::Unchecked));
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

QByteArray inquiryXml(const Inquiry& inquiry)
{
    QByteArray out;
    out.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
    out.append('<').append(InquiryFormat::Root);
    out.append(' ').append(InquiryFormat::XmlnsAttribute).append("=\"").append(InquiryFormat::Namespace).append('"');
    out.append(' ').append(InquiryFormat::VersionAttribute).append("=\"").append(InquiryFormat::Version);
    out.append("\">\r\n");
    for (int sheet = 1; sheet < SheetCount; ++sheet) {
        WriteSheet(out, inquiry, sheet);
    }
    out.append("</").append(InquiryFormat::Root).append(">\r\n");
    return out;
}

void SaveInquiryFile(const Inquiry& inquiry, const QString& fileName, const InPlaceConsent& mayWriteInPlace)
{
    SaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        throw LumoraError(saveFailed(fileName, file.errorString()));
    }
    std::optional<QString> failure = writeAll(file.device(), inquiryXml(inquiry));
    if (!failure) {
        failure = file.commit();
    }
    if (failure && file.canWriteInPlace()) {
        const QString reason = SaveFile::inPlaceReason();
        const QString question =
            QCoreApplication::translate("InquiryWriter", "%1\n\nSoll die Datei %2 an Ort und Stelle überschrieben "
                                                         "werden? Bricht das Schreiben dabei ab, ist sie beschädigt.")
                .arg(reason, QDir::toNativeSeparators(fileName));
        if (!mayWriteInPlace || !mayWriteInPlace(question)) {
            throw LumoraError(saveFailed(fileName, *failure + QStringLiteral("\n") + reason));
        }
        failure = file.writeInPlace();
    }
    if (failure) {
        throw LumoraError(saveFailed(fileName, *failure));
    }
}
