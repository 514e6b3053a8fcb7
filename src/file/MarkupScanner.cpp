#include "file/MarkupScanner.h"

#include "file/XmlChars.h"

#include <string_view>
#include <utility>

namespace {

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

} // namespace

void MarkupScanner::detectEncoding()
{
    const auto b = [this](int i) { return uchar(m_carry.at(i)); };
    m_unitSize = 1;
    if ((b(0) == 0 && b(1) == 0 && b(2) == 0xFE && b(3) == 0xFF) || (b(0) == 0 && b(1) == 0 && b(2) == 0 && b(3))) {
        m_unitSize = 4;
        m_bigEndian = true;
    } else if ((b(0) == 0xFF && b(1) == 0xFE && b(2) == 0 && b(3) == 0) || (b(0) && !b(1) && !b(2) && !b(3))) {
        m_unitSize = 4;
    } else if ((b(0) == 0xFE && b(1) == 0xFF) || (b(0) == 0 && b(1))) {
        m_unitSize = 2;
        m_bigEndian = true;
    } else if ((b(0) == 0xFF && b(1) == 0xFE) || (b(0) && b(1) == 0)) {
        m_unitSize = 2;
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
        if (c == '!') {
            m_state = State::Bang;
            m_keyword.clear();
        } else if (c == '?') {
            m_state = State::Instruction;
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
        break;
    case State::Bang:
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
        break;
    case State::Comment:
        if (c == '>' && last == '-' && beforeLast == '-') {
            m_state = State::Content;
        }
        break;
    case State::CData:
        if (c == '>' && last == ']' && beforeLast == ']') {
            m_state = State::Content;
        }
        break;
    case State::Instruction:
        if (c == '>' && last == '?') {
            m_state = State::Content;
        }
        break;
    case State::EndTag:
        if (c == '>') {
            closeElement();
            m_state = State::Content;
        }
        break;
    case State::StartTag:
        startTagChar(c, last);
        break;
    case State::Doctype:
        if (m_quote != 0) {
            if (c == m_quote) {
                m_quote = 0;
            }
        } else if (c == '"' || c == '\'') {
            m_quote = c;
        } else if (c == '[') {
            m_state = State::Subset;
        } else if (c == '>') {
            m_state = State::Content;
        }
        break;
    case State::Subset:
        if (c == '<') {
            m_state = State::SubsetOpen;
            m_markupLine = m_line;
        } else if (c == ']') {
            m_state = State::Doctype;
            m_quote = 0;
        }
        break;
    case State::SubsetOpen:
        if (c == '!') {
            m_state = State::SubsetBang;
            m_keyword.clear();
        } else if (c == '?') {
            m_state = State::SubsetInstruction;
            m_last = 0;
        } else {
            m_state = State::Subset; // not well-formed: the parser says so
        }
        break;
    case State::SubsetBang:
        m_keyword.append(keywordChar(c));
        if (m_keyword == "--") {
            m_state = State::SubsetComment;
            m_last = 0;
        } else if (m_keyword == "ENTITY") {
            refuse(QStringLiteral("Die Datei deklariert Entitäten (<!ENTITY ...>); Anfragedateien enthalten keine."));
        } else if (m_keyword == "ATTLIST") {
            refuse(QStringLiteral(
                "Die Datei deklariert Attributlisten (<!ATTLIST ...>); Anfragedateien enthalten keine."));
        } else if (!isPrefixOfAny(m_keyword, {"--", "ENTITY", "ATTLIST"})) {
            m_state = State::SubsetDecl;
            m_quote = 0;
        }
        break;
    case State::SubsetDecl:
        if (m_quote != 0) {
            if (c == m_quote) {
                m_quote = 0;
            }
        } else if (c == '"' || c == '\'') {
            m_quote = c;
        } else if (c == '>') {
            m_state = State::Subset;
        }
        break;
    case State::SubsetComment:
        if (c == '>' && last == '-' && beforeLast == '-') {
            m_state = State::Subset;
        }
        break;
    case State::SubsetInstruction:
        if (c == '>' && last == '?') {
            m_state = State::Subset;
        }
        break;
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
        const bool declaration = (m_nameLength == 5 && m_name == "xmlns") || (m_nameLength > 6 && m_name == "xmlns:");
        if (++m_attributes > MaxAttributes) {
            refuse(QStringLiteral(
                       "Ein Element hat mehr als %1 Attribute; Elemente einer Anfragedatei haben höchstens zwei.")
                       .arg(MaxAttributes));
        } else if (declaration && m_namespaces + ++m_declarations > MaxNamespaces) {
            refuse(
                QStringLiteral("Mehr als %1 Namensräume sind zugleich deklariert; eine Anfragedatei deklariert einen.")
                    .arg(MaxNamespaces));
        }
    } else if (c == '>') {
        if (last != '/') {
            openElement();
        }
        m_state = State::Content;
    } else if (isXmlSpace(c)) {
        m_inName = false;
    } else {
        if (!m_inName) {
            m_inName = true;
            m_name.clear();
            m_nameLength = 0;
        }
        if (m_name.size() < 6) {
            m_name.append(keywordChar(c));
        }
        ++m_nameLength;
    }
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
