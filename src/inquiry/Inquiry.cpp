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

void Inquiry::setText(Field field, const QString& text)
{
    m_fields[fieldIndex(field)].text = fieldDef(field).kind == FieldKind::Memo ? memoLineBreaks(text) : text;
}

namespace {

bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

} // namespace

QString memoLineBreaks(const QString& text)
{
    // Most texts already hold CR LF alone, and a long memo is not copied for nothing.
    bool asStored = true;
    for (qsizetype i = 0; i < text.size() && asStored; ++i) {
        const QChar c = text[i];
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            ++i;
        } else if (isLineBreak(c)) {
            asStored = false;
        }
    }
    if (asStored) {
        return text;
    }
    QString result;
    result.reserve(text.size() + text.size() / 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!isLineBreak(c)) {
            result += c;
            continue;
        }
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            ++i;
        }
        result += QLatin1String("\r\n");
    }
    return result;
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
