#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringConverter>

#include <utility>
#include <vector>

class QXmlStreamReader;

// Looks over the bytes of an XML document before the parser gets them, and stops at the few constructs that let a
// small file cost the parser time or memory far beyond its size. An inquiry file needs none of them:
// - a declaration of entities: a few kilobytes of them expand to gigabytes of text;
// - a declaration of attribute lists: the parser checks every declaration on every start tag, and the defaults it
//   adds escape the count of attributes below;
// - a start tag with more than MaxAttributes attributes: the parser compares each attribute with all before it;
// - more than MaxNamespaces namespace declarations in force at once: the parser looks each prefix up among all.
// The scanner knows just enough of XML to tell markup from text (comments, CDATA sections, processing
// instructions, quoted values, the document type with its internal subset); whatever else is wrong with a file is
// left to the parser. It keeps only a few counters between chunks.
//
// The scanner reads code units of one, two or four bytes, told by the first bytes as the parser tells them, and
// takes a unit below 0x80 for that ASCII character. The parser decodes with the encoding the XML declaration names,
// and some encodings write markup other than as those units (UTF-7 and its kin shift into base64, Shift_JIS hides
// ASCII bytes inside its characters, EBCDIC moves them all). So the decoder of a declared encoding is tried on
// units first, ASCII ones in every pair and others before them, and the encoding refused unless it gives back every
// ASCII unit as that character and no ASCII character from anything else: then the markup the scanner sees is the
// markup the parser reads. UTF-8, Latin-1 and the other single-byte encodings that keep ASCII pass, as do UTF-16 and
// UTF-32 declared for files that are in them; an encoding the parser does not know is refused too. Windows-1252
// keeps ASCII by its table and is decoded by the program itself (readsWindows1252()), as Qt cannot name it on
// every platform.
//
// Units of two or four bytes must be characters: a lone half of a surrogate pair (or, in UTF-32, a value beyond
// U+10FFFF) ends the reading, which Qt's decoders of UTF-16 and UTF-32 would let through. So does a lone half in
// the parsed text or attributes, which the decoder of a declared encoding such as CESU-8 passes on.
//
// Behind the parser, check() looks at what it reports (entity declarations, attributes, namespaces in force) with
// the same bounds, so that a construct the scan missed still ends the reading.
class MarkupScanner
{
public:
    // Inquiry elements have at most two attributes (name and value, or the root's xmlns and version). Parsing a
    // tag costs about n * n / 2 comparisons for n attributes that take at least 5 * n bytes, so 100 keeps the
    // parser under about 10 comparisons per byte, while lying far above what XML in use puts on one element
    // (a word processor's root declares some 40 namespaces).
    static constexpr int MaxAttributes = 100;
    // The root of an inquiry declares one namespace; each prefixed name is looked up among all in force.
    static constexpr int MaxNamespaces = 100;

    // Scans the next bytes of the document. False once the document holds a construct that is refused; the
    // bytes from then on need not be given to the parser.
    bool scan(QByteArrayView bytes);

    // Checks the token the parser has just read: a document type that declares entities, a start tag with more than
    // MaxAttributes attributes, more than MaxNamespaces namespace declarations in force. False once the document
    // is refused.
    bool check(const QXmlStreamReader& xml);

    // True once the XML declaration has named Windows-1252 for a file of single bytes: its bytes are then to be
    // decoded with the program's own table before the parser gets them.
    bool readsWindows1252() const { return m_windows1252; }

    bool refused() const { return !m_refusal.isEmpty(); }
    QString refusal() const { return m_refusal; }
    qint64 refusalLine() const { return m_refusalLine; }
    // True when check() refused the document: the parser read a construct that the scan should have held back.
    bool refusedAfterParsing() const { return m_afterParsing; }

private:
    enum class State {
        Content,
        Open,              // after "<"
        Bang,              // after "<!", reading the keyword
        Comment,           // up to "-->"
        CData,             // up to "]]>"
        Target,            // after "<?", reading the target
        Instruction,       // up to "?>"
        Declaration,       // the XML declaration's pseudo-attributes up to ">"
        EndTag,            // up to ">"
        StartTag,          // names and quoted values up to ">"
        Doctype,           // the document type outside its internal subset
        Subset,            // the internal subset between declarations
        SubsetOpen,        // after "<" in the internal subset
        SubsetBang,        // after "<!" in the internal subset, reading the keyword
        SubsetDecl,        // a declaration that is let through, up to ">"
        SubsetComment,     // up to "-->"
        SubsetInstruction, // up to "?>"
    };

    void detectEncoding();
    bool isCharacterUnit(char32_t unit);
    void step(char32_t c);
    void openChar(char32_t c);
    void bangChar(char32_t c);
    void targetChar(char32_t c);
    void sectionChar(char32_t c, char32_t last, char32_t beforeLast);
    void doctypeChar(char32_t c);
    void subsetChar(char32_t c);
    void subsetBangChar(char32_t c);
    void startTagChar(char32_t c, char32_t last);
    void declarationChar(char32_t c);
    void nameChar(char32_t c);
    void checkDeclaredEncoding();
    void openElement();
    void closeElement();
    void refuse(const QString& message);
    void refuseParsed(const QString& message, qint64 line);

    // Encoding: as the parser detects it on the first four bytes, with its byte-order mark if the file has one;
    // bytes per code unit (1, 2 or 4) and byte order.
    QStringConverter::Encoding m_encoding = QStringConverter::Utf8;
    QByteArray m_byteOrderMark;
    int m_unitSize = 0;
    bool m_bigEndian = false;
    QByteArray m_carry; // the first bytes until the encoding is known, then the bytes of a unit cut off by a chunk
    bool m_afterHighSurrogate = false;  // UTF-16: the unit before was the first half of a pair
    bool m_parsedHighSurrogate = false; // the parser's last piece of text ended with the first half of a pair

    State m_state = State::Content;
    qint64 m_line = 1;
    bool m_afterCr = false;
    qint64 m_markupLine = 1; // where the markup being scanned began
    char32_t m_quote = 0;    // the quote of a value being scanned, or 0
    char32_t m_last = 0;     // the two code units before the current one, for the end of comments and the like
    char32_t m_beforeLast = 0;
    QByteArray m_keyword; // after "<!" or "<?", up to the length of the longest keyword looked for

    // The start tag being scanned: its attributes, its namespace declarations, the attribute name read last (in the
    // XML declaration: the pseudo-attribute's).
    int m_attributes = 0;
    int m_declarations = 0;
    bool m_inName = false;
    QByteArray m_name; // the first characters of the name, enough to tell "xmlns", "xmlns:" and "encoding"
    qsizetype m_nameLength = 0;

    // The value of the XML declaration's encoding being read, up to MaxEncodingName characters.
    bool m_inEncoding = false;
    QString m_declaredEncoding;
    bool m_windows1252 = false;

    // The depth of open elements; for each open element that declares namespaces, its depth and their number;
    // the number in force.
    qint64 m_depth = 0;
    std::vector<std::pair<qint64, int>> m_declaringElements;
    qint64 m_namespaces = 0;

    // What the parser reported: the depth of its open elements, the elements that declare namespaces with their
    // depth and number, the number in force.
    qint64 m_parsedDepth = 0;
    std::vector<std::pair<qint64, qsizetype>> m_parsedDeclaringElements;
    qint64 m_parsedNamespaces = 0;

    QString m_refusal;
    qint64 m_refusalLine = 0;
    bool m_afterParsing = false;
};
