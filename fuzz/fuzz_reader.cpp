// Feeds arbitrary bytes to the inquiry reader. Besides crashes and sanitizer reports it checks two properties: the
// parser under the reader never reported a construct the markup scanner holds back (an entity declaration, too many
// attributes or namespaces), and what the reader left in the inquiry, written and read back, gives the same values (a
// text of XML white space alone comes back empty, as the format says). Most inputs change no field; for them the
// round trip is skipped, since it would only write and read the empty inquiry again. Run it through fuzz/run, which
// seeds it from the test fixtures.

#include "core/LumoraError.h"
#include "file/InquiryReader.h"
#include "file/InquiryWriter.h"
#include "file/XmlNodeReader.h"
#include "inquiry/Inquiry.h"

#include <QBuffer>

#include <cstdio>
#include <cstdlib>

namespace {

bool isXmlSpace(const QString& text)
{
    for (QChar c : text) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\r') && c != QLatin1Char('\n')) {
            return false;
        }
    }
    return true;
}

QStringList values(const Inquiry& inquiry)
{
    QStringList result;
    for (const FieldDef& entry : fieldDefs()) {
        if (entry.kind == FieldKind::CheckBox || entry.kind == FieldKind::RadioButton) {
            result << (inquiry.isChecked(entry.field) ? QStringLiteral("Ja") : QStringLiteral("Nein"));
        } else {
            result << inquiry.text(entry.field);
        }
    }
    return result;
}

QStringList blanksEmptied(QStringList values)
{
    for (QString& value : values) {
        if (isXmlSpace(value)) {
            value.clear();
        }
    }
    return values;
}

LoadResult load(Inquiry& inquiry, const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return LoadInquiry(inquiry, buffer);
}

// The reader stops at the first element it cannot read; the node layer under it is read to the end here on its own,
// through the same scanner and parser.
void requireScannerHeldBack(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    XmlNodeReader nodes(buffer);
    nodes.readToEnd();
    if (nodes.parserSawRefusedMarkup()) {
        std::fprintf(stderr, "the parser read markup the scanner holds back: %s\n", qPrintable(nodes.errorMessage()));
        std::abort();
    }
}

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The reader needs no application object: it reads bytes into a value.
    qInstallMessageHandler(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    requireScannerHeldBack(bytes);
    Inquiry inquiry;
    try {
        load(inquiry, bytes);
    } catch (const LumoraError&) {
        // Errors are what much of the input deserves; the fields hold what was applied before.
    }
    if (inquiry == Inquiry()) {
        return 0;
    }
    const QStringList expected = blanksEmptied(values(inquiry));
    const QByteArray written = inquiryXml(inquiry);
    Inquiry reread;
    try {
        if (load(reread, written).outcome != LoadResult::Outcome::Read) {
            std::fprintf(stderr, "written file not read as an inquiry\n");
            std::abort();
        }
    } catch (const LumoraError& error) {
        std::fprintf(stderr, "written file refused: %s\n", error.what());
        std::abort();
    }
    if (values(reread) != expected) {
        std::fprintf(stderr, "values changed by writing and reading:\n%s\n", written.constData());
        std::abort();
    }
    return 0;
}
