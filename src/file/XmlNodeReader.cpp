#include "file/XmlNodeReader.h"

#include "core/GermanMessages.h"
#include "core/Windows1252.h"
#include "file/PrintableText.h"
#include "file/XmlChars.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QStringDecoder>

#include <algorithm>
#include <optional>

namespace {

constexpr qint64 ChunkSize = 64 * 1024;
constexpr int SourceChars = 40;

bool isBlank(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return isXmlSpace(c.unicode()); });
}

// Walks bytes in chunks, counting lines the way XML does: CR LF, lone LF and lone CR each end one.
class LineScanner
{
public:
    explicit LineScanner(QIODevice& device) : m_device(device) { m_device.seek(0); }

    // Calls visit(byte, offset, line) for each byte up to limit (or the end) until it returns false.
    template <typename Visit> void scan(qint64 limit, Visit visit)
    {
        qint64 offset = 0;
        char buffer[ChunkSize];
        while (offset < limit) {
            const qint64 n = m_device.read(buffer, std::min(ChunkSize, limit - offset));
            if (n <= 0) {
                return;
            }
            for (qint64 i = 0; i < n; ++i, ++offset) {
                const char c = buffer[i];
                if (c == '\n' && m_afterCr) {
                    m_afterCr = false;
                    continue; // the LF of a CR LF
                }
                if (m_lineEnded) {
                    ++m_line;
                    m_lineEnded = false;
                }
                if (!visit(uchar(c), offset, m_line)) {
                    return;
                }
                m_afterCr = c == '\r';
                m_lineEnded = c == '\r' || c == '\n';
            }
        }
    }

private:
    QIODevice& m_device;
    qint64 m_line = 1;
    bool m_afterCr = false;
    bool m_lineEnded = false;
};

// The line of the first byte before limit that breaks UTF-8 (an overlong form, a surrogate, a stray or missing
// continuation byte), or nullopt. A sequence cut off at limit is not counted: its rest was not read yet. The lines
// are decoded one after another by one decoder, which keeps a sequence's start across the calls.
std::optional<qint64> lineOfInvalidUtf8(QIODevice& device, qint64 limit)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    QByteArray bytes;
    qint64 bytesLine = 1;
    const auto breaksUtf8 = [&decoder, &bytes] {
        [[maybe_unused]] const QString decoded = decoder.decode(bytes); // decoding sets the error
        bytes.clear();
        return decoder.hasError();
    };
    std::optional<qint64> found;
    LineScanner(device).scan(limit, [&](uchar b, qint64, qint64 line) {
        if (line != bytesLine) {
            if (breaksUtf8()) {
                found = bytesLine;
                return false;
            }
            bytesLine = line;
        }
        bytes.append(char(b));
        return true;
    });
    if (!found && breaksUtf8()) {
        found = bytesLine;
    }
    return found;
}

// The first characters of one source line, without its line break.
QString sourceLine(QIODevice& device, qint64 wanted, QStringView encoding)
{
    QByteArray bytes;
    // Four bytes per character at most, and some more for a byte-order mark.
    constexpr qsizetype MaxBytes = 4 * SourceChars + 3;
    LineScanner(device).scan(device.size(), [&](uchar b, qint64, qint64 line) {
        if (line < wanted) {
            return true;
        }
        if (line > wanted || b == '\r' || b == '\n') {
            return false;
        }
        bytes.append(char(b));
        return bytes.size() < MaxBytes;
    });
    QString text;
    if (isWindows1252Name(encoding)) {
        text = fromWindows1252(bytes);
    } else {
        QStringDecoder decoder(encoding.isEmpty() ? "UTF-8" : encoding.toLatin1().constData());
        if (!decoder.isValid()) {
            decoder = QStringDecoder(QStringDecoder::Utf8);
        }
        text = decoder(bytes);
    }
    if (text.startsWith(QChar::ByteOrderMark)) {
        text.remove(0, 1);
    }
    text.truncate(SourceChars);
    if (!text.isEmpty() && text.back().isHighSurrogate()) {
        text.chop(1);
    }
    return text;
}

bool isUtf8Encoding(QStringView declared)
{
    return declared.isEmpty() || declared.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0 ||
           declared.compare(QLatin1String("UTF8"), Qt::CaseInsensitive) == 0;
}

} // namespace

XmlNodeReader::XmlNodeReader(QIODevice& device) : m_device(device)
{
    m_xml.setNamespaceProcessing(true);
}

bool XmlNodeReader::feed()
{
    if (m_scanner.refused()) {
        return false;
    }
    // QIODevice::read() allocates as much as it is asked for: a file is asked for no more than it has left.
    const qint64 left = m_device.isSequential() ? ChunkSize : m_device.size() - m_device.pos();
    const QByteArray chunk = m_device.read(std::clamp<qint64>(left, 0, ChunkSize));
    if (chunk.isEmpty() || !m_scanner.scan(chunk)) {
        return false;
    }
    if (m_scanner.readsWindows1252()) {
        // Given text rather than bytes, the parser keeps to it and leaves the declared name alone. The declaration
        // is ASCII up to its name, so bytes given before the name was read mean the same either way.
        m_xml.addData(fromWindows1252(chunk));
    } else {
        m_xml.addData(chunk);
    }
    return true;
}

bool XmlNodeReader::readToken()
{
    if (m_pending) {
        m_pending = false;
        return true;
    }
    for (;;) {
        if (m_scanner.refused()) {
            return false;
        }
        if (!m_xml.atEnd()) {
            const QXmlStreamReader::TokenType token = m_xml.readNext();
            if (!m_scanner.check(m_xml)) {
                return false;
            }
            switch (token) {
            case QXmlStreamReader::StartElement:
                ++m_depth;
                return true;
            case QXmlStreamReader::EndElement:
                --m_depth;
                return true;
            case QXmlStreamReader::Invalid:
                break;
            default:
                return true;
            }
        }
        // The parser has used up what it was given (or reached the end, or an error): more, if there is more.
        if (m_xml.error() != QXmlStreamReader::PrematureEndOfDocumentError || !feed()) {
            return false;
        }
    }
}

bool XmlNodeReader::nextChild(Node& node, bool withText)
{
    bool inText = false;
    bool blank = true;
    while (readToken()) {
        const auto token = m_xml.tokenType();
        if (token == QXmlStreamReader::Characters && !m_xml.isCDATA()) {
            if (!inText) {
                node = Node{Kind::Text, {}, {}, {}, m_xml.lineNumber()};
                inText = true;
                blank = true;
            }
            blank = blank && isBlank(m_xml.text());
            if (withText) {
                node.text += m_xml.text();
            }
            continue;
        }
        if (inText && !blank) {
            m_pending = true;
            return true;
        }
        inText = false;
        const qint64 line = m_xml.lineNumber();
        switch (token) {
        case QXmlStreamReader::StartElement:
            node = Node{Kind::Element, m_xml.qualifiedName().toString(), m_xml.attributes(), {}, line};
            return true;
        case QXmlStreamReader::Characters:
            node = Node{Kind::CData, {}, {}, withText ? m_xml.text().toString() : QString(), line};
            return true;
        case QXmlStreamReader::Comment:
            node = Node{Kind::Comment, {}, {}, {}, line};
            return true;
        case QXmlStreamReader::ProcessingInstruction:
            node = Node{Kind::ProcessingInstruction, {}, {}, {}, line};
            return true;
        case QXmlStreamReader::EntityReference:
            node = Node{Kind::EntityReference, {}, {}, {}, line};
            return true;
        case QXmlStreamReader::EndElement:
        case QXmlStreamReader::EndDocument:
            return false;
        default:
            break; // the declaration and the document type are no nodes of ours
        }
    }
    return false;
}

void XmlNodeReader::skipElement(int depth)
{
    m_pending = false; // a token read ahead has been counted in m_depth already
    while (m_depth >= depth && readToken()) {
    }
}

void XmlNodeReader::readToEnd()
{
    m_pending = false;
    while (readToken()) {
    }
}

qint64 XmlNodeReader::errorLine()
{
    // The parser reports bytes that are not UTF-8 at the start of the block it was decoding, not where they are.
    // Its message is looked up the way it looks it up.
    const QString badEncoding = QCoreApplication::translate("QXmlStream", "Encountered incorrectly encoded content.");
    if (m_xml.errorString() == badEncoding && isUtf8Encoding(m_xml.documentEncoding())) {
        if (const auto line = lineOfInvalidUtf8(m_device, m_device.pos())) {
            return *line;
        }
    }
    return m_xml.lineNumber();
}

QString XmlNodeReader::errorMessage()
{
    const bool refused = m_scanner.refused();
    const QString message = printableText(refused ? m_scanner.refusal() : parserErrorMessage(m_xml.errorString()));
    if (m_device.isSequential()) {
        const qint64 line = refused ? m_scanner.refusalLine() : m_xml.lineNumber();
        return message + QStringLiteral("\nLinie: %1\n").arg(line);
    }
    const qint64 line = refused ? m_scanner.refusalLine() : errorLine();
    return message + QStringLiteral("\nLinie: %1\n").arg(line) +
           printableText(
               sourceLine(m_device, line, m_scanner.readsWindows1252() ? u"windows-1252" : m_xml.documentEncoding()));
}
