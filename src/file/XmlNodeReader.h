#pragma once

#include "file/MarkupScanner.h"

#include <QString>
#include <QXmlStreamReader>

class QIODevice;

// Pulls the nodes of an XML document one level at a time, as the inquiry reader wants to see them: character data
// between two other nodes is one text node, and a text node of XML white space alone (blank, tab, CR, LF) is
// dropped. Nothing is validated and no external entity is resolved; only the nodes asked for are kept, so a large
// or deeply nested document costs no more memory than its largest text. The bytes reach the parser in chunks,
// each looked over by a MarkupScanner first: a document that declares entities or attribute lists, or that has too
// many attributes on a tag or namespaces in force, or that declares an encoding in which the scanner cannot see its
// markup, ends with an error before the parser sees that part, so reading takes time in proportion to the
// document's size. What the parser reports is checked against the same bounds once more.
class XmlNodeReader
{
public:
    enum class Kind { Element, Text, CData, Comment, ProcessingInstruction, EntityReference };

    struct Node
    {
        Kind kind = Kind::Element;
        QString name;                    // an element's qualified name, as written
        QXmlStreamAttributes attributes; // an element's attributes
        QString text;                    // a text or CDATA node's text, when asked for
        qint64 line = 0;
    };

    explicit XmlNodeReader(QIODevice& device);

    // The next child node of the element the reader stands in; at the start, the nodes of the document (comments,
    // processing instructions, the root). False at the element's end tag, which is then consumed, at the end of
    // the document and at an error. An element returned here has been entered: go on with its children through
    // nextChild(), or leave it with skipElement().
    bool nextChild(Node& node, bool withText);

    // Consumes what is left of the entered element at depth (the root is 1) up to and including its end tag.
    void skipElement(int depth);

    // Reads on to the end of the document, to learn whether all of it is well-formed.
    void readToEnd();

    bool hasError() const { return m_xml.hasError() || m_scanner.refused(); }

    // True when the parser reported a construct that the scanner holds back (the reading then ended with an
    // error all the same): the scan has a hole. For the fuzz targets, which stop on it.
    bool parserSawRefusedMarkup() const { return m_scanner.refusedAfterParsing(); }

    // The parser's description (or the scanner's), "Linie: N" on the next line and the first 40 characters of that
    // source line on the one after, control characters shown as "?". For bytes that are not UTF-8 in a UTF-8
    // document, N is the line of the first such byte.
    QString errorMessage();

private:
    bool readToken();
    bool feed();
    qint64 errorLine();

    QIODevice& m_device;
    QXmlStreamReader m_xml;
    MarkupScanner m_scanner;
    int m_depth = 0;
    bool m_pending = false; // the current token was read ahead and still waits to be handed out
};
