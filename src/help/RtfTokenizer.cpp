/*
 * Scans the input once from front to back and hands out one token per call of next(), which
 * dispatches on the byte at m_pos: a brace, a backslash escape, a line end to pass over, or plain
 * text. The read position is the only state that changes between calls, and each branch of the
 * loop moves it forward. Text tokens are views, so the input must outlive them.
 */
#include "help/RtfTokenizer.h"

#include <algorithm>
#include <climits>

namespace {

// Longer names are cut to this many letters, but the rest is still consumed.
constexpr qsizetype MaxWordLength = 32;

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (isDigit(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

RtfToken RtfTokenizer::next()
{
    while (m_pos < m_data.size()) {
        const char c = m_data[m_pos];
        if (c == '{') {
            ++m_pos;
            return RtfToken(RtfToken::GroupStart);
        }
        if (c == '}') {
            ++m_pos;
            return RtfToken(RtfToken::GroupEnd);
        }
        if (c == '\\') {
            RtfToken token;
            if (readControl(token)) {
                return token;
            }
            // The escape yielded nothing but was consumed, so scanning goes on behind it.
            continue;
        }
        if (c == '\r' || c == '\n') {
            ++m_pos;
            continue;
        }
        return readText();
    }
    return RtfToken(RtfToken::End);
}

RtfToken RtfTokenizer::readText()
{
    const qsizetype start = m_pos;
    while (m_pos < m_data.size()) {
        const char c = m_data[m_pos];
        if (c == '{' || c == '}' || c == '\\' || c == '\r' || c == '\n') {
            break;
        }
        ++m_pos;
    }
    RtfToken token(RtfToken::Text);
    token.text = m_data.sliced(start, m_pos - start);
    return token;
}

bool RtfTokenizer::readControl(RtfToken& token)
{
    ++m_pos; // the backslash
    if (m_pos >= m_data.size()) {
        return false;
    }

    const char first = m_data[m_pos];
    if (!isLetter(first)) {
        ++m_pos;
        if (first == '\'') {
            const int high = m_pos < m_data.size() ? hexValue(m_data[m_pos]) : -1;
            // The second digit is looked at only after a valid first one, so a negative low covers
            // both failures. In \'e4 the result is 14 * 16 + 4 = 228.
            const int low = high >= 0 && m_pos + 1 < m_data.size() ? hexValue(m_data[m_pos + 1]) : -1;
            if (low < 0) {
                // A broken escape is dropped; its one valid digit, if any, goes with it.
                m_pos += high >= 0 ? 1 : 0;
                return false;
            }
            m_pos += 2;
            token.type = RtfToken::HexChar;
            token.symbol = static_cast<char>(high * 16 + low);
            return true;
        }
        // A backslash before a line end stands for \par.
        if (first == '\r' || first == '\n') {
            token.type = RtfToken::ControlWord;
            token.name = "par";
            return true;
        }
        token.type = RtfToken::ControlSymbol;
        token.symbol = first;
        return true;
    }

    token.type = RtfToken::ControlWord;
    const qsizetype nameStart = m_pos;
    while (m_pos < m_data.size() && isLetter(m_data[m_pos])) {
        ++m_pos;
    }
    token.name = m_data.sliced(nameStart, std::min(m_pos - nameStart, MaxWordLength)).toByteArray();

    bool negative = false;
    // A minus belongs to the number only before a digit; otherwise it stays as text.
    if (m_pos + 1 < m_data.size() && m_data[m_pos] == '-' && isDigit(m_data[m_pos + 1])) {
        negative = true;
        ++m_pos;
    }
    if (m_pos < m_data.size() && isDigit(m_data[m_pos])) {
        token.hasParameter = true;
        long long value = 0;
        while (m_pos < m_data.size() && isDigit(m_data[m_pos])) {
            // Stops one above INT_MAX, so long digit strings cannot overflow and -2147483648 is
            // still reached; the positive case is cut to INT_MAX below.
            value = std::min(value * 10 + (m_data[m_pos] - '0'), static_cast<long long>(INT_MAX) + 1);
            ++m_pos;
        }
        value = negative ? -value : std::min(value, static_cast<long long>(INT_MAX));
        token.parameter = static_cast<int>(value);
    }
    // One space ends the word and belongs to it; a second one is text.
    if (m_pos < m_data.size() && m_data[m_pos] == ' ') {
        ++m_pos;
    }

    // \binN is followed by N raw bytes that are no RTF.
    if (token.name == "bin" && token.parameter > 0) {
        // Bounded by the remaining bytes, so m_pos does not pass the end.
        m_pos += std::min<qsizetype>(token.parameter, m_data.size() - m_pos);
        return false;
    }
    return true;
}
