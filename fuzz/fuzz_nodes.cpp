// Feeds arbitrary bytes to the XML node layer alone (the markup scanner, Qt's stream parser under it, the node
// reader over it), without fields or widgets, so that it runs many times faster than the reader's target. Every node
// is visited, texts included, and an error's message is built. Besides crashes and sanitizer reports it checks
// that the message of an error has its "Linie: N" line and no control characters but line feeds and tabs, and that
// the parser never reported a construct the markup scanner holds back (an entity declaration, too many attributes
// or namespaces): whatever the encoding, the scanner must have refused it before the parser read it.
// Run it through fuzz/run, which seeds it from the test fixtures.
#include "file/XmlNodeReader.h"

#include <QBuffer>
#include <QCoreApplication>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// Deep enough for every level an inquiry has and more, shallow enough that the recursion stays small.
constexpr int MaxDepth = 16;

// Visits the children of the element entered at depth (0 for the document), and theirs, down to MaxDepth.
void visit(XmlNodeReader& nodes, int depth)
{
    XmlNodeReader::Node node;
    while (nodes.nextChild(node, true)) {
        if (node.kind == XmlNodeReader::Kind::Element) {
            if (depth + 1 < MaxDepth) {
                visit(nodes, depth + 1);
            } else {
                nodes.skipElement(depth + 1);
            }
        }
    }
}

bool isControl(QChar c)
{
    const char16_t u = c.unicode();
    return (u < 0x20 && u != u'\n' && u != u'\t') || (u >= 0x7F && u < 0xA0);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char*>(data), qsizetype(size));
    buffer.open(QIODevice::ReadOnly);
    XmlNodeReader nodes(buffer);
    visit(nodes, 0);
    nodes.readToEnd();
    if (nodes.parserSawRefusedMarkup()) {
        std::fprintf(stderr, "the parser read markup the scanner holds back: %s\n", qPrintable(nodes.errorMessage()));
        std::abort();
    }
    if (nodes.hasError()) {
        const QString message = nodes.errorMessage();
        if (!message.contains(QStringLiteral("\nLinie: ")) || std::any_of(message.begin(), message.end(), isControl)) {
            std::fprintf(stderr, "malformed message: %s\n", qPrintable(message.toUtf8().toHex(' ')));
            std::abort();
        }
    }
    return 0;
}
