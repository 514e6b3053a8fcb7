#include "inquiry/Inquiry.h"

QString shadeName(Shade shade)
{
    return shade == Shade::White ? QStringLiteral("#ffffff") : QStringLiteral("#f0f0f0");
}

Inquiry::Inquiry()
{
    for (const ChoiceGroup* group : {&categoryGroup(), &reasonGroup()}) {
        setEnabled(group->sonstigesMemo, false);
        setShade(group->sonstigesMemo, Shade::Grey);
    }
}

void Inquiry::setText(Field field, QString text)
{
    m_fields[fieldIndex(field)].text =
        fieldDef(field).kind == FieldKind::Memo ? memoLineBreaks(std::move(text)) : std::move(text);
}

void Inquiry::replaceText(Field field, qsizetype position, qsizetype length, const QString& text)
{
    m_fields[fieldIndex(field)].text.replace(position, length,
                                             fieldDef(field).kind == FieldKind::Memo ? memoLineBreaks(text) : text);
}

namespace {

bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

} // namespace

QString memoLineBreaks(QString text)
{
    // Most texts already hold CR LF alone, and a long memo is not copied for nothing. Otherwise one pass counts the
    // room the CR LF pairs need, and one writes them from the back into the text grown to that size: a text of its
    // own grows in its buffer, and a memo of megabytes is neither appended character by character nor copied.
    const qsizetype oldSize = text.size();
    qsizetype size = 0;
    bool asStored = true;
    for (const QChar* in = text.constData(), *end = in + oldSize; in != end; ++in) {
        if (*in == u'\r' && in + 1 != end && in[1] == u'\n') {
            ++in;
            size += 2;
        } else if (isLineBreak(*in)) {
            asStored = false;
            size += 2;
        } else {
            ++size;
        }
    }
    if (asStored) {
        return text;
    }
    text.resize(size);
    QChar* const begin = text.data();
    // Each character keeps its place or moves back, so none is overwritten before it has been moved.
    QChar* out = begin + size;
    for (const QChar* in = begin + oldSize; in != begin;) {
        const QChar c = *--in;
        if (!isLineBreak(c)) {
            *--out = c;
            continue;
        }
        if (c == u'\n' && in != begin && in[-1] == u'\r') {
            --in;
        }
        *--out = u'\n';
        *--out = u'\r';
    }
    return text;
}

const FieldDef* fieldNamedInFile(QStringView name)
{
    const auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c; };
    for (const FieldDef& entry : fieldDefs()) {
        const QLatin1StringView own(entry.name);
        if (own.size() != name.size()) {
            continue;
        }
        bool same = true;
        for (qsizetype i = 0; i < name.size() && same; ++i) {
            same = upper(own[i].unicode()) == upper(name[i].unicode());
        }
        if (same) {
            return &entry;
        }
    }
    return nullptr;
}
