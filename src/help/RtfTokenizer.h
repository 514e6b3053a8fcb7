#pragma once

#include <QByteArray>
#include <QByteArrayView>

// One lexical element of an RTF stream.
struct RtfToken
{
    enum Type {
        End,           // no more input
        GroupStart,    // {
        GroupEnd,      // }
        ControlWord,   // \word or \wordN; name and, when hasParameter, parameter
        ControlSymbol, // \ followed by one character that is not a letter; that character in symbol
        HexChar,       // \'hh; the byte in symbol
        Text,          // a run of plain bytes; CR and LF are dropped
    };

    RtfToken() = default;
    explicit RtfToken(Type t) : type(t) {}

    Type type = End;
    QByteArray name;
    int parameter = 0;
    bool hasParameter = false;
    char symbol = 0;
    QByteArrayView text; // points into the tokenizer's input
};

// Cuts RTF into tokens. Never fails: a truncated escape is dropped, a parameter is clamped to the range of int,
// and \binN skips its N bytes (at most up to the end of the input). Every call to next() consumes input, so a
// loop until End always ends.
class RtfTokenizer
{
public:
    explicit RtfTokenizer(QByteArrayView data) : m_data(data) {}

    RtfToken next();

private:
    // Reads the escape at m_pos into token; false when it yields nothing (a broken escape, \bin data).
    bool readControl(RtfToken& token);
    RtfToken readText();

    QByteArrayView m_data;
    qsizetype m_pos = 0;
};
