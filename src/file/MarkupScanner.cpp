#include "file/MarkupScanner.h"

#include "core/GermanMessages.h"
#include "core/Windows1252.h"
#include "file/XmlChars.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QXmlStreamReader>

#include <algorithm>
#include <string_view>
#include <utility>

namespace {

// Converter names are short (the longest ICU knows has some 40 characters); a longer one is no name of an encoding.
constexpr qsizetype MaxEncodingName = 64;
// Enough of a name to tell "xmlns", "xmlns:" and "encoding".
constexpr qsizetype NameChars = 8;

bool isPrefixOfAny(const QByteArray& word, std::initializer_list<std::string_view> keywords)
{
    const std::string_view view(word.constData(), size_t(word.size()));
    for (const std::string_view keyword : keywords) {
        if (keyword.substr(0, view.size()) == view) {
            return true;
        }
    }
    return false;
}

// A code unit as the keyword buffers keep it: ASCII as it is, anything else as a byte no keyword holds.
char keywordChar(char32_t c)
{
    return c < 0x80 ? char(c) : '\x80';
}

// The name of an encoding as XML allows it: a letter, then letters, digits, ".", "_" and "-".
bool isEncodingName(QStringView name)
{
    const auto letter = [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    return !name.isEmpty() && name.size() <= MaxEncodingName && letter(name.front()) &&
           std::all_of(name.begin(), name.end(), [&letter](QChar c) {
               return letter(c) || (c >= u'0' && c <= u'9') || c == u'.' || c == u'_' || c == u'-';
           });
}

void appendUnit(QByteArray& bytes, char32_t unit, int unitSize, bool bigEndian)
{
    for (int k = 0; k < unitSize; ++k) {
        bytes.append(char(unit >> (8 * (bigEndian ? unitSize - 1 - k : k))));
    }
}

// Whether decoder, given code units as the scanner reads them (after the file's byte-order mark), gives back each
// ASCII unit as that character wherever it stands, and gives no ASCII character for anything else. The units are
// tried in pairs: every ASCII unit after every other, so that one which begins a shift or an escape (UTF-7's "+",
// ISO-2022's ESC, HZ's "~{") shows in the unit after it; and every unit beyond ASCII before every ASCII unit and
// before every other, so that a character that takes an ASCII byte into it (Shift_JIS, GB18030) shows, and one that
// becomes an ASCII character. For units of two and four bytes a sample beyond ASCII stands for the rest.
bool decodesAsScanned(QStringDecoder& decoder, int unitSize, bool bigEndian, const QByteArray& byteOrderMark)
{
    QByteArray bytes = byteOrderMark;
    QString expected;
    for (char16_t a = 0; a < 0x80; ++a) {
        for (char16_t b = 0; b < 0x80; ++b) {
            appendUnit(bytes, a, unitSize, bigEndian);
            appendUnit(bytes, b, unitSize, bigEndian);
            expected += QChar(a);
            expected += QChar(b);
        }
    }
    QString decoded = decoder(bytes);
    if (decoded.startsWith(QChar::ByteOrderMark)) {
        decoded.remove(0, 1);
    }
    if (decoded != expected) {
        return false;
    }

    std::vector<char32_t> others;
    if (unitSize == 1) {
        for (char32_t unit = 0x80; unit <= 0xFF; ++unit) {
            others.push_back(unit);
        }
    } else if (unitSize == 2) {
        // A swapped "<", a surrogate pair and lone halves, the byte-order marks, a full-width "<".
        others = {0x80, 0xE4, 0x3C00, 0xD83D, 0xDE00, 0xFEFF, 0xFFFE, 0xFF1C};
    } else {
        others = {0x80, 0xE4, 0x1F600, 0x3C000000, 0xD800, 0x110000, 0xFFFFFFFF};
    }
    bytes.clear();
    expected.clear();
    for (const char32_t other : others) {
        for (char16_t a = 0; a < 0x80; ++a) {
            appendUnit(bytes, other, unitSize, bigEndian);
            appendUnit(bytes, a, unitSize, bigEndian);
            expected += QChar(a);
        }
    }
    for (const char32_t first : others) {
        for (const char32_t second : others) {
            appendUnit(bytes, first, unitSize, bigEndian);
            appendUnit(bytes, second, unitSize, bigEndian);
        }
    }
    decoded = decoder(bytes);
    decoded.removeIf([](QChar c) { return c.unicode() >= 0x80; });
    return decoded == expected;
}

enum class Verdict { Unknown, HidesMarkup, KeepsMarkup };

// What the decoder of the encoding called name does to the markup of units laid out so. Trying a decoder takes
// about a millisecond, and the same few encodings come again and again: the verdicts on the first names met are
// kept.
Verdict judgeEncoding(const QByteArray& name, int unitSize, bool bigEndian, const QByteArray& byteOrderMark)
{
    constexpr qsizetype KeptVerdicts = 64;
    static QMutex mutex;
    static QHash<QByteArray, Verdict> verdicts;
    const QByteArray key =
        name + ' ' + QByteArray::number(unitSize) + (bigEndian ? " BE " : " LE ") + byteOrderMark.toHex();
    const QMutexLocker lock(&mutex);
    if (const auto known = verdicts.constFind(key); known != verdicts.constEnd()) {
        return *known;
    }
    QStringDecoder decoder(name.constData());
    const Verdict verdict = !decoder.isValid()                                              ? Verdict::Unknown
                            : decodesAsScanned(decoder, unitSize, bigEndian, byteOrderMark) ? Verdict::KeepsMarkup
                                                                                            : Verdict::HidesMarkup;
    if (verdicts.size() < KeptVerdicts) {
        verdicts.insert(key, verdict);
    }
    return verdict;
}

// The parser's own message for bytes that are no characters.
QString incorrectlyEncodedMessage()
{
    return parserErrorMessage(QStringLiteral("Encountered incorrectly encoded content."));
}

// A decoder of a declared encoding may pass a lone half of a surrogate pair on (CESU-8 spells each half as a
// character of its own): no character, which no UTF-8 file can hold and a save could only write as "?".
bool hasLoneSurrogate(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
        } else if (text[i].isSurrogate()) {
            return true;
        }
    }
    return false;
}

QString entitiesMessage()
{
    return QStringLiteral("Die Datei deklariert Entitäten (<!ENTITY ...>); Anfragedateien enthalten keine.");
}

QString attributesMessage()
{
    return QStringLiteral("Ein Element hat mehr als %1 Attribute; Elemente einer Anfragedatei haben höchstens zwei.")
        .arg(MarkupScanner::MaxAttributes);
}

QString namespacesMessage()
{
    return QStringLiteral("Mehr als %1 Namensräume sind zugleich deklariert; eine Anfragedatei deklariert einen.")
        .arg(MarkupScanner::MaxNamespaces);
}

} // namespace

void MarkupScanner::detectEncoding()
{
    // As the parser does: by a byte-order mark, else by a first character "<" in UTF-16 or UTF-32, else UTF-8.
    m_encoding = QStringConverter::encodingForData(m_carry, u'<').value_or(QStringConverter::Utf8);
    switch (m_encoding) {
    case QStringConverter::Utf16LE:
    case QStringConverter::Utf16BE:
        m_unitSize = 2;
        break;
    case QStringConverter::Utf32LE:
    case QStringConverter::Utf32BE:
        m_unitSize = 4;
        break;
    default:
        m_unitSize = 1;
        break;
    }
    m_bigEndian = m_encoding == QStringConverter::Utf16BE || m_encoding == QStringConverter::Utf32BE;
    const QByteArray mark = QStringEncoder(m_encoding)(QStringView(u"\uFEFF"));
    if (m_carry.startsWith(mark)) {
        m_byteOrderMark = mark;
    }
}

bool MarkupScanner::scan(QByteArrayView bytes)
{
    if (refused()) {
        return false;
    }
    QByteArray joined;
    if (!m_carry.isEmpty() || m_unitSize == 0) {
        joined = m_carry;
        joined.append(bytes);
        m_carry.clear();
        if (m_unitSize == 0) {
            if (joined.size() < 4) {
                m_carry = joined;
                return true;
            }
            m_carry = joined.first(4);
            detectEncoding();
            m_carry.clear();
        }
        bytes = joined;
    }

    const auto* data = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype units = bytes.size() / m_unitSize;
    for (qsizetype i = 0; i < units && !refused(); ++i) {
        if (m_unitSize == 1 && m_state == State::Content) {
            // Most of a file is text: run over it to the next markup, counting its lines only.
            for (; i < units && data[i] != '<'; ++i) {
                if (data[i] == '\r' || (data[i] == '\n' && !m_afterCr)) {
                    ++m_line;
                }
                m_afterCr = data[i] == '\r';
            }
            if (i == units) {
                break;
            }
        }
        char32_t c = 0;
        if (m_unitSize == 1) {
            c = data[i];
        } else {
            const uchar* unit = data + i * m_unitSize;
            for (int k = 0; k < m_unitSize; ++k) {
                c = (c << 8) | unit[m_bigEndian ? k : m_unitSize - 1 - k];
            }
            if (!isCharacterUnit(c)) {
                break;
            }
        }
        step(c);
        // Lines are counted the way XML reads line ends: CR LF, lone CR and lone LF end one line each.
        if (c == '\r' || (c == '\n' && !m_afterCr)) {
            ++m_line;
        }
        m_afterCr = c == '\r';
    }
    if (refused()) {
        return false;
    }
    m_carry = bytes.sliced(units * m_unitSize).toByteArray();
    return true;
}

bool MarkupScanner::isCharacterUnit(char32_t unit)
{
    // Qt's UTF-16 and UTF-32 decoders pass a lone surrogate on as it is, and the parser takes it into the text: a
    // value no character has, which no UTF-8 file can hold and no file can be saved with. It is refused here as
    // the parser refuses the like in UTF-8.
    const bool high = unit >= 0xD800 && unit < 0xDC00;
    const bool low = unit >= 0xDC00 && unit < 0xE000;
    bool valid = true;
    if (m_unitSize == 4) {
        valid = !high && !low && unit <= 0x10FFFF;
    } else if (m_afterHighSurrogate) {
        valid = low;
        m_afterHighSurrogate = false;
    } else {
        valid = !low;
        m_afterHighSurrogate = high;
    }
    if (!valid) {
        m_markupLine = m_line;
        refuse(incorrectlyEncodedMessage());
    }
    return valid;
}

void MarkupScanner::step(char32_t c)
{
    const char32_t last = std::exchange(m_last, c);
    const char32_t beforeLast = std::exchange(m_beforeLast, last);
    switch (m_state) {
    case State::Content:
        if (c == '<') {
            m_state = State::Open;
            m_markupLine = m_line;
        }
        break;
    case State::Open:
        openChar(c);
        break;
    case State::Bang:
        bangChar(c);
        break;
    case State::Target:
        targetChar(c);
        break;
    case State::Declaration:
        declarationChar(c);
        break;
    case State::StartTag:
        startTagChar(c, last);
        break;
    case State::EndTag:
        if (c == '>') {
            closeElement();
            m_state = State::Content;
        }
        break;
    case State::Comment:
    case State::CData:
    case State::Instruction:
    case State::SubsetComment:
    case State::SubsetInstruction:
        sectionChar(c, last, beforeLast);
        break;
    case State::Doctype:
    case State::SubsetDecl:
        doctypeChar(c);
        break;
    case State::Subset:
    case State::SubsetOpen:
    case State::SubsetBang:
        subsetChar(c);
        break;
    }
}

// After "<": a declaration, an instruction, an end tag or a start tag.
void MarkupScanner::openChar(char32_t c)
{
    if (c == '!') {
        m_state = State::Bang;
        m_keyword.clear();
    } else if (c == '?') {
        m_state = State::Target;
        m_keyword.clear();
        m_last = 0;
    } else if (c == '/') {
        m_state = State::EndTag;
    } else {
        m_state = State::StartTag;
        m_attributes = 0;
        m_declarations = 0;
        m_quote = 0;
        m_inName = false;
        startTagChar(c, 0);
    }
}

// After "<!", the keyword: a comment, a CDATA section or the document type.
void MarkupScanner::bangChar(char32_t c)
{
    m_keyword.append(keywordChar(c));
    if (m_keyword == "--") {
        m_state = State::Comment;
        m_last = 0;
    } else if (m_keyword == "[CDATA[") {
        m_state = State::CData;
    } else if (m_keyword == "DOCTYPE") {
        m_state = State::Doctype;
        m_quote = 0;
    } else if (!isPrefixOfAny(m_keyword, {"--", "[CDATA[", "DOCTYPE"})) {
        m_state = State::Content; // not well-formed: the parser says so
    }
}

// After "<?", the target of a processing instruction.
void MarkupScanner::targetChar(char32_t c)
{
    // The XML declaration names the encoding the parser goes on with. Only the first thing in a document is
    // one; any other instruction called so makes the parser fail, and has its encoding checked all the same.
    if (isXmlSpace(c) && m_keyword.toLower() == "xml") {
        m_state = State::Declaration;
        m_inName = false;
        m_quote = 0;
        m_inEncoding = false;
    } else if (isXmlSpace(c) || c == '?') {
        m_state = State::Instruction; // a "?" may begin the end
    } else if (m_keyword.size() < 4) {
        m_keyword.append(keywordChar(c));
    }
}

// Comments, CDATA sections and processing instructions run to their closing "-->", "]]>" or "?>"; those in the
// internal subset go back to it.
void MarkupScanner::sectionChar(char32_t c, char32_t last, char32_t beforeLast)
{
    bool closed = false;
    if (m_state == State::Comment || m_state == State::SubsetComment) {
        closed = c == '>' && last == '-' && beforeLast == '-';
    } else if (m_state == State::CData) {
        closed = c == '>' && last == ']' && beforeLast == ']';
    } else {
        closed = c == '>' && last == '?';
    }
    if (closed) {
        const bool inSubset = m_state == State::SubsetComment || m_state == State::SubsetInstruction;
        m_state = inSubset ? State::Subset : State::Content;
    }
}

// The document type outside its internal subset, and a declaration in the subset that is let through: both run to
// ">" over quoted values; a "[" in the document type opens the subset.
void MarkupScanner::doctypeChar(char32_t c)
{
    if (m_quote != 0) {
        if (c == m_quote) {
            m_quote = 0;
        }
    } else if (c == '"' || c == '\'') {
        m_quote = c;
    } else if (c == '[' && m_state == State::Doctype) {
        m_state = State::Subset;
    } else if (c == '>') {
        m_state = m_state == State::Doctype ? State::Content : State::Subset;
    }
}

// The internal subset between its declarations, up to the "]" that closes it, and after the "<" of one.
void MarkupScanner::subsetChar(char32_t c)
{
    if (m_state == State::SubsetBang) {
        subsetBangChar(c);
    } else if (m_state == State::SubsetOpen) {
        if (c == '!') {
            m_state = State::SubsetBang;
            m_keyword.clear();
        } else if (c == '?') {
            m_state = State::SubsetInstruction;
            m_last = 0;
        } else {
            m_state = State::Subset; // not well-formed: the parser says so
        }
    } else if (c == '<') {
        m_state = State::SubsetOpen;
        m_markupLine = m_line;
    } else if (c == ']') {
        m_state = State::Doctype;
        m_quote = 0;
    }
}

// After "<!" in the internal subset: entities and attribute lists are refused, other declarations let through.
void MarkupScanner::subsetBangChar(char32_t c)
{
    m_keyword.append(keywordChar(c));
    if (m_keyword == "--") {
        m_state = State::SubsetComment;
        m_last = 0;
    } else if (m_keyword == "ENTITY") {
        refuse(entitiesMessage());
    } else if (m_keyword == "ATTLIST") {
        refuse(QStringLiteral("Die Datei deklariert Attributlisten (<!ATTLIST ...>); Anfragedateien enthalten keine."));
    } else if (!isPrefixOfAny(m_keyword, {"--", "ENTITY", "ATTLIST"})) {
        m_state = State::SubsetDecl;
        m_quote = 0;
    }
}

void MarkupScanner::startTagChar(char32_t c, char32_t last)
{
    if (m_quote != 0) {
        if (c == m_quote) {
            m_quote = 0;
        }
        return;
    }
    if (c == '"' || c == '\'') {
        m_quote = c;
        m_inName = false;
    } else if (c == '=') {
        m_inName = false;
        const bool declaration =
            (m_nameLength == 5 && m_name == "xmlns") || (m_nameLength > 6 && m_name.startsWith("xmlns:"));
        if (++m_attributes > MaxAttributes) {
            refuse(attributesMessage());
        } else if (declaration && m_namespaces + ++m_declarations > MaxNamespaces) {
            refuse(namespacesMessage());
        }
    } else if (c == '>') {
        if (last != '/') {
            openElement();
        }
        m_state = State::Content;
    } else if (isXmlSpace(c)) {
        m_inName = false;
    } else {
        nameChar(c);
    }
}

void MarkupScanner::declarationChar(char32_t c)
{
    if (m_quote != 0) {
        if (c == m_quote) {
            m_quote = 0;
            if (std::exchange(m_inEncoding, false)) {
                checkDeclaredEncoding();
            }
        } else if (m_inEncoding && m_declaredEncoding.size() <= MaxEncodingName) {
            m_declaredEncoding += c < 0x80 ? QChar(char16_t(c)) : QChar(QChar::ReplacementCharacter);
        }
        return;
    }
    if (c == '"' || c == '\'') {
        m_quote = c;
        m_inName = false;
        m_inEncoding = m_nameLength == 8 && m_name == "encoding";
        m_declaredEncoding.clear();
    } else if (c == '>') {
        m_state = State::Content; // with "?>" as it should, or without, which the parser refuses
    } else if (c == '=' || c == '?' || isXmlSpace(c)) {
        m_inName = false;
    } else {
        nameChar(c);
    }
}

void MarkupScanner::nameChar(char32_t c)
{
    if (!m_inName) {
        m_inName = true;
        m_name.clear();
        m_nameLength = 0;
    }
    if (m_name.size() < NameChars) {
        m_name.append(keywordChar(c));
    }
    ++m_nameLength;
}

void MarkupScanner::checkDeclaredEncoding()
{
    const QString& name = m_declaredEncoding;
    const QByteArray latin1 = name.toLatin1();
    // Naming the encoding the parser has detected changes nothing (the UTF-8 of every inquiry file).
    if (QStringConverter::encodingForName(latin1.constData()) == m_encoding) {
        return;
    }
    const bool singleBytes = m_unitSize == 1 && m_byteOrderMark.isEmpty();
    Verdict verdict = Verdict::Unknown;
    if (isWindows1252Name(name)) {
        // Every byte below 0x80 is its ASCII character and no other byte is one: it keeps markup where it fits.
        verdict = singleBytes ? Verdict::KeepsMarkup : Verdict::HidesMarkup;
        m_windows1252 = singleBytes;
    } else if (isEncodingName(name)) {
        verdict = judgeEncoding(latin1, m_unitSize, m_bigEndian, m_byteOrderMark);
    }
    if (verdict == Verdict::Unknown) {
        const QString shown = name.size() > MaxEncodingName ? name.left(MaxEncodingName) + u'…' : name;
        refuse(QStringLiteral("Die Datei deklariert die Zeichenkodierung „%1“, die nicht unterstützt wird; "
                              "Anfragedateien sind in UTF-8 geschrieben.")
                   .arg(shown));
    } else if (verdict == Verdict::HidesMarkup) {
        if (singleBytes) {
            refuse(QStringLiteral("Die Datei deklariert die Zeichenkodierung „%1“, in der Zeichen wie < und & nicht "
                                  "als ihre ASCII-Bytes stehen; Anfragedateien sind in UTF-8 geschrieben.")
                       .arg(name));
        } else {
            refuse(QStringLiteral("Die Zeichenkodierung „%1“, die die Datei deklariert, passt nicht zu ihren ersten "
                                  "Bytes (%2).")
                       .arg(name, QString::fromLatin1(QStringConverter::nameForEncoding(m_encoding))));
        }
    }
}

bool MarkupScanner::check(const QXmlStreamReader& xml)
{
    if (refused()) {
        return false;
    }
    if (m_parsedHighSurrogate && xml.tokenType() != QXmlStreamReader::Characters) {
        refuseParsed(incorrectlyEncodedMessage(), xml.lineNumber());
        return false;
    }
    switch (xml.tokenType()) {
    case QXmlStreamReader::DTD:
        if (!xml.entityDeclarations().isEmpty()) {
            refuseParsed(entitiesMessage(), xml.lineNumber());
        }
        break;
    case QXmlStreamReader::StartElement: {
        ++m_parsedDepth;
        const qsizetype declarations = xml.namespaceDeclarations().size();
        if (declarations > 0) {
            m_parsedDeclaringElements.emplace_back(m_parsedDepth, declarations);
            m_parsedNamespaces += declarations;
        }
        // The parser keeps namespace declarations apart from the attributes; the scan counts them among them.
        if (xml.attributes().size() + declarations > MaxAttributes) {
            refuseParsed(attributesMessage(), xml.lineNumber());
        } else if (m_parsedNamespaces > MaxNamespaces) {
            refuseParsed(namespacesMessage(), xml.lineNumber());
        } else if (const QXmlStreamAttributes attributes = xml.attributes();
                   std::any_of(attributes.begin(), attributes.end(),
                               [](const QXmlStreamAttribute& a) { return hasLoneSurrogate(a.value()); })) {
            refuseParsed(incorrectlyEncodedMessage(), xml.lineNumber());
        }
        break;
    }
    case QXmlStreamReader::Characters: {
        // A text may come in pieces, and a pair split between two of them.
        QStringView text = xml.text();
        if (std::exchange(m_parsedHighSurrogate, false)) {
            if (text.isEmpty() || !text.front().isLowSurrogate()) {
                refuseParsed(incorrectlyEncodedMessage(), xml.lineNumber());
                break;
            }
            text = text.sliced(1);
        }
        if (!text.isEmpty() && text.back().isHighSurrogate() &&
            (text.size() == 1 || !text[text.size() - 2].isHighSurrogate())) {
            m_parsedHighSurrogate = true;
            text.chop(1);
        }
        if (hasLoneSurrogate(text)) {
            refuseParsed(incorrectlyEncodedMessage(), xml.lineNumber());
        }
        return !refused();
    }
    case QXmlStreamReader::EndElement:
        if (!m_parsedDeclaringElements.empty() && m_parsedDeclaringElements.back().first == m_parsedDepth) {
            m_parsedNamespaces -= m_parsedDeclaringElements.back().second;
            m_parsedDeclaringElements.pop_back();
        }
        --m_parsedDepth;
        break;
    default:
        break;
    }
    return !refused();
}

void MarkupScanner::openElement()
{
    ++m_depth;
    if (m_declarations > 0) {
        m_declaringElements.emplace_back(m_depth, m_declarations);
        m_namespaces += m_declarations;
    }
}

void MarkupScanner::closeElement()
{
    if (!m_declaringElements.empty() && m_declaringElements.back().first == m_depth) {
        m_namespaces -= m_declaringElements.back().second;
        m_declaringElements.pop_back();
    }
    if (m_depth > 0) {
        --m_depth;
    }
}

void MarkupScanner::refuse(const QString& message)
{
    m_refusal = message;
    m_refusalLine = m_markupLine;
}

void MarkupScanner::refuseParsed(const QString& message, qint64 line)
{
    m_refusal = message;
    m_refusalLine = line;
    m_afterParsing = true;
}
