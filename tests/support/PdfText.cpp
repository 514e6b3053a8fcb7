#include "PdfText.h"

#include <QFile>
#include <QRegularExpression>
#include <QTransform>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

// A gap wider than this share of the font size between two glyphs of one run is read as a blank (a blank is about
// a quarter of the size wide; kerning moves glyphs by a few hundredths).
constexpr qreal WordGap = 0.15;

// A token of a content stream or of an object's dictionary.
struct Token
{
    enum Kind { Number, Name, HexString, String, Dict, Array, Operator, End } kind = End;
    QByteArray text;
    qreal number = 0;
};

bool isDelimiter(char c)
{
    return QByteArrayView("()<>[]{}/%").contains(c);
}

bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

class Tokenizer
{
public:
    explicit Tokenizer(const QByteArray& data) : m_data(data) {}

    Token next()
    {
        skipSpace();
        Token token;
        if (m_pos >= m_data.size()) {
            return token;
        }
        const qsizetype start = m_pos;
        const char c = m_data.at(m_pos);
        if (c == '/') {
            ++m_pos;
            while (m_pos < m_data.size() && !isSpace(m_data.at(m_pos)) && !isDelimiter(m_data.at(m_pos))) {
                ++m_pos;
            }
            token.kind = Token::Name;
            token.text = m_data.mid(start + 1, m_pos - start - 1);
        } else if (c == '<' && peek(1) == '<') {
            token.kind = Token::Dict;
            token.text = balanced("<<", ">>");
        } else if (c == '<') {
            const qsizetype end = m_data.indexOf('>', m_pos);
            token.kind = Token::HexString;
            token.text = QByteArray::fromHex(m_data.mid(m_pos + 1, end - m_pos - 1));
            m_pos = end < 0 ? m_data.size() : end + 1;
        } else if (c == '[') {
            token.kind = Token::Array;
            token.text = balanced("[", "]");
        } else if (c == '(') {
            token.kind = Token::String;
            token.text = literalString();
        } else if (c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9')) {
            ++m_pos;
            while (m_pos < m_data.size() && (std::isdigit(uchar(m_data.at(m_pos))) || m_data.at(m_pos) == '.')) {
                ++m_pos;
            }
            token.kind = Token::Number;
            token.text = m_data.mid(start, m_pos - start);
            token.number = token.text.toDouble();
        } else {
            ++m_pos;
            while (m_pos < m_data.size() && !isSpace(m_data.at(m_pos)) && !isDelimiter(m_data.at(m_pos))) {
                ++m_pos;
            }
            token.kind = Token::Operator;
            token.text = m_data.mid(start, m_pos - start);
        }
        return token;
    }

private:
    char peek(int ahead) const { return m_pos + ahead < m_data.size() ? m_data.at(m_pos + ahead) : '\0'; }

    void skipSpace()
    {
        while (m_pos < m_data.size()) {
            if (m_data.at(m_pos) == '%') {
                while (m_pos < m_data.size() && m_data.at(m_pos) != '\n') {
                    ++m_pos;
                }
            } else if (isSpace(m_data.at(m_pos))) {
                ++m_pos;
            } else {
                return;
            }
        }
    }

    // The inside of a dictionary or array, nested ones and strings included.
    QByteArray balanced(const char* open, const char* close)
    {
        const qsizetype openLength = qsizetype(qstrlen(open));
        const qsizetype start = m_pos + openLength;
        int depth = 0;
        while (m_pos < m_data.size()) {
            if (m_data.at(m_pos) == '(') {
                literalString();
                continue;
            }
            if (m_data.mid(m_pos, openLength) == open) {
                ++depth;
                m_pos += openLength;
            } else if (m_data.mid(m_pos, qstrlen(close)) == close) {
                m_pos += qstrlen(close);
                if (--depth == 0) {
                    return m_data.mid(start, m_pos - qstrlen(close) - start);
                }
            } else {
                ++m_pos;
            }
        }
        return m_data.mid(start);
    }

    QByteArray literalString()
    {
        QByteArray text;
        int depth = 0;
        while (m_pos < m_data.size()) {
            const char c = m_data.at(m_pos++);
            if (c == '\\' && m_pos < m_data.size()) {
                text += m_data.at(m_pos++);
                continue;
            }
            if (c == '(' && depth++ == 0) {
                continue;
            }
            if (c == ')' && --depth == 0) {
                break;
            }
            text += c;
        }
        return text;
    }

    const QByteArray& m_data;
    qsizetype m_pos = 0;
};

// The object number of a reference "N 0 R" after `key` in a dictionary, or -1.
int reference(const QByteArray& dict, const char* key)
{
    const QRegularExpression pattern(QStringLiteral("/%1\\s+(\\d+)\\s+\\d+\\s+R").arg(QLatin1String(key)));
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(dict));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The value after `key` when it is a number, a name or a dictionary or array (their inside).
Token value(const QByteArray& dict, const char* key)
{
    const QByteArray inside = dict.startsWith("<<") ? Tokenizer(dict).next().text : dict;
    Tokenizer tokens(inside);
    for (Token token = tokens.next(); token.kind != Token::End; token = tokens.next()) {
        if (token.kind == Token::Name && token.text == key) {
            return tokens.next();
        }
    }
    return {};
}

QList<Token> tokensOf(const QByteArray& text)
{
    QList<Token> result;
    Tokenizer tokens(text);
    for (Token token = tokens.next(); token.kind != Token::End; token = tokens.next()) {
        result.append(token);
    }
    return result;
}

int hexNumber(const QByteArray& bytes)
{
    int number = 0;
    for (const char byte : bytes) {
        number = number * 256 + uchar(byte);
    }
    return number;
}

QString utf16(const QByteArray& bytes)
{
    QString text;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        text += QChar(ushort(uchar(bytes.at(i)) << 8 | uchar(bytes.at(i + 1))));
    }
    return text;
}

// The ToUnicode map of a font: bfchar and bfrange entries, the latter with a start code or a list.
QHash<int, QString> parseToUnicode(const QByteArray& cmap)
{
    QHash<int, QString> map;
    const QList<Token> tokens = tokensOf(cmap);
    enum { None, Char, Range } section = None;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens.at(i);
        if (token.kind == Token::Operator) {
            section = token.text == "beginbfchar" ? Char : token.text == "beginbfrange" ? Range : None;
        } else if (section == Char && token.kind == Token::HexString && i + 1 < tokens.size()) {
            map.insert(hexNumber(token.text), utf16(tokens.at(i + 1).text));
            ++i;
        } else if (section == Range && token.kind == Token::HexString && i + 2 < tokens.size()) {
            const int low = hexNumber(token.text);
            const int high = hexNumber(tokens.at(i + 1).text);
            const Token& target = tokens.at(i + 2);
            if (target.kind == Token::Array) {
                const QList<Token> targets = tokensOf(target.text);
                for (int code = low; code <= high && code - low < targets.size(); ++code) {
                    map.insert(code, utf16(targets.at(code - low).text));
                }
            } else {
                const QString first = utf16(target.text);
                for (int code = low; code <= high && !first.isEmpty(); ++code) {
                    QString text = first;
                    text.back() = QChar(ushort(text.back().unicode() + (code - low)));
                    map.insert(code, text);
                }
            }
            i += 2;
        }
    }
    return map;
}

// The /W array of a CID font: "c [w1 w2 ...]" and "c1 c2 w" entries.
QHash<int, qreal> parseWidths(const QByteArray& array)
{
    QHash<int, qreal> widths;
    const QList<Token> tokens = tokensOf(array);
    for (qsizetype i = 0; i + 1 < tokens.size();) {
        const int first = int(tokens.at(i).number);
        if (tokens.at(i + 1).kind == Token::Array) {
            const QList<Token> list = tokensOf(tokens.at(i + 1).text);
            for (qsizetype k = 0; k < list.size(); ++k) {
                widths.insert(first + int(k), list.at(k).number);
            }
            i += 2;
        } else if (i + 2 < tokens.size()) {
            for (int code = first; code <= int(tokens.at(i + 1).number); ++code) {
                widths.insert(code, tokens.at(i + 2).number);
            }
            i += 3;
        } else {
            break;
        }
    }
    return widths;
}

QTransform matrixOf(const QList<Token>& operands)
{
    if (operands.size() < 6) {
        return {};
    }
    const qsizetype n = operands.size();
    return QTransform(operands.at(n - 6).number, operands.at(n - 5).number, operands.at(n - 4).number,
                      operands.at(n - 3).number, operands.at(n - 2).number, operands.at(n - 1).number);
}

} // namespace

bool PdfText::load(const QString& fileName)
{
    m_trailer.clear();
    m_offsets.clear();
    m_fonts.clear();
    m_pages.clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    m_data = file.readAll();
    if (!m_data.startsWith("%PDF-")) {
        return false;
    }

    // The cross-reference table gives every object's offset.
    const qsizetype startxref = m_data.lastIndexOf("startxref");
    if (startxref < 0) {
        return false;
    }
    const qsizetype xref = Tokenizer(m_data.mid(startxref + 9)).next().text.toLongLong();
    const qsizetype trailer = m_data.indexOf("trailer", xref);
    if (xref <= 0 || trailer < 0 || !m_data.mid(xref, 4).startsWith("xref")) {
        return false;
    }
    const QList<QByteArray> lines = m_data.mid(xref + 4, trailer - xref - 4).trimmed().split('\n');
    int number = 0;
    for (const QByteArray& line : lines) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() == 2) {
            number = fields.at(0).toInt();
        } else if (fields.size() == 3) {
            if (fields.at(2) == "n") {
                m_offsets.insert(number, fields.at(0).toLongLong());
            }
            ++number;
        }
    }

    m_trailer = m_data.mid(trailer);
    const int catalog = reference(m_trailer, "Root");
    QList<int> pending{reference(object(catalog), "Pages")};
    while (!pending.isEmpty()) {
        const int node = pending.takeFirst();
        const QByteArray dict = object(node);
        if (value(dict, "Type").text == "Pages") {
            QList<int> kids;
            const QList<Token> tokens = tokensOf(value(dict, "Kids").text);
            for (qsizetype i = 0; i + 2 < tokens.size(); i += 3) {
                kids.append(int(tokens.at(i).number));
            }
            pending = kids + pending;
        } else if (!readPage(node)) {
            return false;
        }
    }
    return !m_pages.isEmpty();
}

QByteArray PdfText::object(int number) const
{
    const qsizetype offset = m_offsets.value(number, -1);
    if (offset < 0) {
        return {};
    }
    const qsizetype start = m_data.indexOf("obj", offset) + 3;
    qsizetype end = m_data.indexOf("endobj", start);
    const qsizetype stream = m_data.indexOf("stream", start);
    if (stream >= 0 && stream < end) {
        end = stream;
    }
    return m_data.mid(start, end - start).trimmed();
}

QByteArray PdfText::stream(int number) const
{
    const QByteArray dict = object(number);
    const qsizetype offset = m_offsets.value(number, -1);
    qsizetype start = m_data.indexOf("stream", offset) + 6;
    if (m_data.mid(start, 2) == "\r\n") {
        start += 2;
    } else {
        start += 1;
    }
    const int lengthObject = reference(dict, "Length");
    const qsizetype length =
        lengthObject >= 0 ? object(lengthObject).trimmed().toLongLong() : qsizetype(value(dict, "Length").number);
    const QByteArray data = m_data.mid(start, length);
    if (value(dict, "Filter").text != "FlateDecode") {
        return data;
    }
    // qUncompress wants the expected size in front; it grows its buffer when that is too small.
    QByteArray prefixed(4, '\0');
    const quint32 guess = quint32(data.size()) * 4;
    prefixed[0] = char(guess >> 24);
    prefixed[1] = char(guess >> 16);
    prefixed[2] = char(guess >> 8);
    prefixed[3] = char(guess);
    return qUncompress(prefixed + data);
}

const PdfText::Font& PdfText::font(int number)
{
    const auto found = m_fonts.find(number);
    if (found != m_fonts.end()) {
        return found->second;
    }
    Font font;
    const QByteArray dict = object(number);
    font.name = QString::fromLatin1(value(dict, "BaseFont").text);
    const int toUnicode = reference(dict, "ToUnicode");
    if (toUnicode >= 0) {
        font.toUnicode = parseToUnicode(stream(toUnicode));
    }
    const QList<Token> descendants = tokensOf(value(dict, "DescendantFonts").text);
    if (!descendants.isEmpty()) {
        font.widths = parseWidths(value(object(int(descendants.first().number)), "W").text);
    }
    return m_fonts.emplace(number, font).first->second;
}

bool PdfText::readPage(int number)
{
    const QByteArray dict = object(number);
    Page page;
    const QList<Token> box = tokensOf(value(dict, "MediaBox").text);
    if (box.size() != 4) {
        return false;
    }
    page.size = QSizeF(box.at(2).number - box.at(0).number, box.at(3).number - box.at(1).number);

    const int resourcesObject = reference(dict, "Resources");
    const QByteArray resources = resourcesObject >= 0 ? object(resourcesObject) : value(dict, "Resources").text;
    QHash<QByteArray, int> fonts;
    const QList<Token> fontEntries = tokensOf(value(resources, "Font").text);
    for (qsizetype i = 0; i + 3 < fontEntries.size(); i += 4) {
        fonts.insert(fontEntries.at(i).text, int(fontEntries.at(i + 1).number));
    }

    QByteArray content;
    const int contentsObject = reference(dict, "Contents");
    if (contentsObject >= 0) {
        content = stream(contentsObject);
    } else {
        const QList<Token> parts = tokensOf(value(dict, "Contents").text);
        for (qsizetype i = 0; i + 2 < parts.size(); i += 3) {
            content += stream(int(parts.at(i).number)) + '\n';
        }
    }

    // Text drawn inside a marked span with an empty ActualText (Qt's second stroke of a synthesized bold) is
    // no text of its own.
    QList<QTransform> saved;
    QList<bool> hiddenSpans;
    QTransform ctm;
    QTransform textMatrix;
    QTransform lineMatrix;
    const Font* current = nullptr;
    qreal size = 0;
    Run run;
    QList<Token> operands;
    Tokenizer tokens(content);
    for (Token token = tokens.next(); token.kind != Token::End; token = tokens.next()) {
        if (token.kind != Token::Operator) {
            operands.append(token);
            continue;
        }
        const QByteArray& op = token.text;
        if (op == "q") {
            saved.append(ctm);
        } else if (op == "Q" && !saved.isEmpty()) {
            ctm = saved.takeLast();
        } else if (op == "cm") {
            ctm = matrixOf(operands) * ctm;
        } else if (op == "BT") {
            textMatrix = lineMatrix = QTransform();
            run = Run();
        } else if (op == "ET") {
            if (!run.text.isEmpty()) {
                page.runs.append(run);
            }
        } else if (op == "Tf" && operands.size() >= 2) {
            current = &font(fonts.value(operands.at(operands.size() - 2).text, -1));
            size = operands.last().number;
        } else if (op == "Tm") {
            textMatrix = lineMatrix = matrixOf(operands);
        } else if ((op == "Td" || op == "TD") && operands.size() >= 2) {
            lineMatrix =
                QTransform::fromTranslate(operands.at(operands.size() - 2).number, operands.last().number) * lineMatrix;
            textMatrix = lineMatrix;
        } else if (op == "BDC") {
            hiddenSpans.append(!operands.isEmpty() && operands.last().kind == Token::Dict &&
                               operands.last().text.simplified().replace(" ", "").contains("/ActualText<>"));
        } else if (op == "BMC") {
            hiddenSpans.append(false);
        } else if (op == "EMC" && !hiddenSpans.isEmpty()) {
            hiddenSpans.removeLast();
        } else if (op == "Tj" && !operands.isEmpty() && current && !hiddenSpans.contains(true)) {
            const QByteArray codes = operands.last().text;
            const QTransform toPage = textMatrix * ctm;
            for (qsizetype i = 0; i + 1 < codes.size(); i += 2) {
                const int code = uchar(codes.at(i)) << 8 | uchar(codes.at(i + 1));
                QString text = current->toUnicode.value(code, QString(QChar::ReplacementCharacter));
                // Fonts map tab and blank to one glyph; a tab is printed as the blank it looks like.
                for (QChar& c : text) {
                    if (c.unicode() < 0x20) {
                        c = u' ';
                    }
                }
                const QPointF origin = toPage.map(QPointF(0, 0));
                const QPointF end = toPage.map(QPointF(current->widths.value(code) / 1000 * size, 0));
                if (run.text.isEmpty()) {
                    run.baseline = page.size.height() - origin.y();
                    run.size = size * std::abs(toPage.m22());
                } else if (origin.x() - run.right.last() > WordGap * run.size) {
                    // The printout draws no glyphs for blanks: a gap between two words is where a blank stands.
                    run.left.append(run.right.last());
                    run.right.append(origin.x());
                    run.text += u' ';
                }
                for (qsizetype k = 0; k < text.size(); ++k) {
                    run.left.append(origin.x());
                    run.right.append(end.x());
                }
                run.text += text;
            }
        }
        operands.clear();
    }
    m_pages.append(page);
    return true;
}

QString PdfText::text(int page) const
{
    QList<Run> sorted = m_pages.at(page).runs;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Run& a, const Run& b) {
        if (std::abs(a.baseline - b.baseline) > 1) {
            return a.baseline < b.baseline;
        }
        return a.left.first() < b.left.first();
    });
    QString text;
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        if (i > 0) {
            text += std::abs(sorted.at(i).baseline - sorted.at(i - 1).baseline) > 1 ? u'\n' : u' ';
        }
        text += sorted.at(i).text;
    }
    return text;
}

QList<QRectF> PdfText::search(int page, const QString& needle) const
{
    QList<QRectF> found;
    for (const Run& run : m_pages.at(page).runs) {
        for (qsizetype at = run.text.indexOf(needle); at >= 0 && !needle.isEmpty();
             at = run.text.indexOf(needle, at + 1)) {
            found.append(QRectF(QPointF(run.left.at(at), run.baseline - run.size),
                                QPointF(run.right.at(at + needle.size() - 1), run.baseline)));
        }
    }
    return found;
}

QStringList PdfText::fontNames() const
{
    QStringList names;
    for (const auto& [number, font] : m_fonts) {
        names.append(font.name);
    }
    names.sort();
    return names;
}

QString PdfText::info(const char* key) const
{
    const Token entry = value(object(reference(m_trailer, "Info")), key);
    if (entry.kind != Token::String && entry.kind != Token::HexString) {
        return {};
    }
    // Qt writes text strings as UTF-16 with a byte order mark; others are read as Latin-1.
    if (entry.text.startsWith("\xfe\xff")) {
        return utf16(entry.text.mid(2));
    }
    return QString::fromLatin1(entry.text);
}

QString PdfText::metadata() const
{
    const int catalog = reference(m_trailer, "Root");
    const int metadata = catalog >= 0 ? reference(object(catalog), "Metadata") : -1;
    return metadata >= 0 ? QString::fromUtf8(stream(metadata)) : QString();
}
