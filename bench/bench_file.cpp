// Writing and reading inquiries whose memo holds 100 KB, 1 MB and 10 MB, beside what the same bytes cost without
// our code: QSaveFile for writing, QString::toUtf8() and QXmlStreamWriter for building the bytes,
// QDomDocument::setContent for reading. Then files built to be costly: the most markup the reader lets through
// (tags with 100 attributes, 100 namespaces in force), which must cost about what a plain file of the same size
// does, and files it refuses (100,000 attributes on one tag, an entity expanded a billion characters wide, both
// also hidden in UTF-7), which must be refused at once.

#include "EscapedMemoText.h"
#include "core/LumoraError.h"
#include "file/InquiryFormat.h"
#include "file/InquiryReader.h"
#include "file/InquiryWriter.h"
#include "file/XmlChars.h"
#include "form/MemoEdit.h"
#include "inquiry/FieldRules.h"
#include "inquiry/FieldTable.h"
#include "inquiry/Inquiry.h"

#include <QApplication>
#include <QBuffer>
#include <QDomDocument>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QXmlStreamWriter>

#include <benchmark/benchmark.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <string>
#include <string_view>

namespace {

constexpr Field memoField = Field::memProblembeschreibung;

struct SampleInquiry
{
    explicit SampleInquiry(qsizetype memoBytes)
    {
        FieldRules(value).ResetFields();
        FieldRules(value).setText(memoField, escapedMemoText(memoBytes));
        xml = inquiryXml(value);
        path = dir.filePath(QStringLiteral("anfrage.xml"));
    }
    Inquiry value;
    QByteArray xml;
    QTemporaryDir dir;
    QString path;
};

void setCounters(benchmark::State& state, const QByteArray& xml)
{
    state.SetBytesProcessed(state.iterations() * xml.size());
    state.counters["file_bytes"] = double(xml.size());
}

void BM_WriteInquiryFile(benchmark::State& state)
{
    SampleInquiry inquiry(state.range(0));
    for (auto _ : state) {
        SaveInquiryFile(inquiry.value, inquiry.path);
    }
    setCounters(state, inquiry.xml);
}

// The part of writing that builds the bytes from the fields, without the file.
void BM_WriteInquiryXmlOnly(benchmark::State& state)
{
    SampleInquiry inquiry(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(inquiryXml(inquiry.value));
    }
    setCounters(state, inquiry.xml);
}

// The writer's own UTF-8 encoder beside the two ways Qt offers. The first escapes each text into a QString as the
// writer does and converts it with QString::toUtf8(); it gives the writer's bytes, which the benchmark checks. The
// second writes the same elements and attributes with QXmlStreamWriter. Its bytes differ from the writer's: it
// ends lines with LF, writes a quote in text as &quot;, and leaves a lone CR or LF in text as it is; it stops at a
// character XML cannot carry (the sample has none).
enum class Context { Memo, Text, Attribute };

QString escapedText(QStringView text, Context context)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    qsizetype plain = 0; // the start of the characters that are copied as they are
    const auto replace = [&](qsizetype i, qsizetype length, QStringView by) {
        out.append(text.sliced(plain, i - plain)).append(by);
        plain = i + length;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool attribute = context == Context::Attribute;
        const bool lineBreak = c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
        const bool crLf = c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n';
        if (c == u'&') {
            replace(i, 1, u"&amp;");
        } else if (c == u'<') {
            replace(i, 1, u"&lt;");
        } else if (c == u'>') {
            replace(i, 1, u"&gt;");
        } else if (attribute && c == u'"') {
            replace(i, 1, u"&quot;");
        } else if (attribute && c == u'\t') {
            replace(i, 1, u"&#9;");
        } else if (c == u'\n') {
            replace(i, 1, u"&#10;");
        } else if (context == Context::Memo && lineBreak) {
            replace(i, 1, u"\r\n");
        } else if (context == Context::Memo && crLf) {
            ++i;
        } else if (c == u'\r') {
            replace(i, 1, u"&#13;");
        } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
        } else if (!isXmlChar(c)) {
            replace(i, 1, u"?");
        }
    }
    return out.append(text.sliced(plain));
}

QByteArray inquiryXmlThroughToUtf8(const Inquiry& inquiry)
{
    using namespace InquiryFormat;
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
    out.append('<').append(Root).append(' ').append(XmlnsAttribute).append("=\"").append(Namespace);
    out.append("\" ").append(VersionAttribute).append("=\"").append(Version).append("\">\r\n");
    const auto startTag = [&out](const char* indent, const QByteArray& element, const QString& name) {
        out.append(indent).append('<').append(element).append(' ').append(NameAttribute).append("=\"");
        out.append(escapedText(name, Context::Attribute).toUtf8());
    };
    for (int sheet = 1; sheet < SheetCount; ++sheet) {
        startTag("  ", Panel, QLatin1String(sheetDefs()[sheet].name));
        out.append("\">\r\n");
        for (const FieldDef& field : fieldDefs(sheet)) {
            const QByteArray element = fieldKindName(field.kind).toLatin1();
            startTag("    ", element, QLatin1String(field.name));
            if (field.kind == FieldKind::Edit || field.kind == FieldKind::Memo) {
                const Context context = field.kind == FieldKind::Memo ? Context::Memo : Context::Text;
                out.append("\">\r\n      <").append(Text).append('>');
                out.append(escapedText(inquiry.text(field.field), context).toUtf8());
                out.append("</").append(Text).append(">\r\n    </").append(element).append(">\r\n");
                continue;
            }
            const bool choice = field.kind == FieldKind::CheckBox || field.kind == FieldKind::RadioButton;
            const QString value = choice ? QLatin1String(inquiry.isChecked(field.field) ? Checked : Unchecked)
                                         : inquiry.text(field.field);
            out.append("\" ").append(ValueAttribute).append("=\"");
            out.append(escapedText(value, Context::Attribute).toUtf8()).append("\"/>\r\n");
        }
        out.append("  </").append(Panel).append(">\r\n");
    }
    return out.append("</").append(Root).append(">\r\n");
}

QByteArray inquiryXmlThroughStreamWriter(const Inquiry& inquiry)
{
    using namespace InquiryFormat;
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeStartElement(QLatin1String(Root));
    xml.writeAttribute(QLatin1String(XmlnsAttribute), QLatin1String(Namespace));
    xml.writeAttribute(QLatin1String(VersionAttribute), QLatin1String(Version));
    for (int sheet = 1; sheet < SheetCount; ++sheet) {
        xml.writeStartElement(QLatin1String(Panel));
        xml.writeAttribute(QLatin1String(NameAttribute), QLatin1String(sheetDefs()[sheet].name));
        for (const FieldDef& field : fieldDefs(sheet)) {
            xml.writeStartElement(fieldKindName(field.kind));
            xml.writeAttribute(QLatin1String(NameAttribute), QLatin1String(field.name));
            if (field.kind == FieldKind::Edit || field.kind == FieldKind::Memo) {
                xml.writeTextElement(QLatin1String(Text), inquiry.text(field.field));
            } else if (field.kind == FieldKind::ComboBox) {
                xml.writeAttribute(QLatin1String(ValueAttribute), inquiry.text(field.field));
            } else {
                xml.writeAttribute(QLatin1String(ValueAttribute),
                                   QLatin1String(inquiry.isChecked(field.field) ? Checked : Unchecked));
            }
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndDocument();
    return out;
}

void BM_WriteInquiryXmlThroughToUtf8(benchmark::State& state)
{
    SampleInquiry inquiry(state.range(0));
    if (inquiryXmlThroughToUtf8(inquiry.value) != inquiry.xml) {
        state.SkipWithError("other bytes than the writer's");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(inquiryXmlThroughToUtf8(inquiry.value));
    }
    setCounters(state, inquiry.xml);
}

void BM_WriteInquiryXmlThroughQXmlStreamWriter(benchmark::State& state)
{
    SampleInquiry inquiry(state.range(0));
    QByteArray xml;
    for (auto _ : state) {
        xml = inquiryXmlThroughStreamWriter(inquiry.value);
    }
    if (xml.isEmpty() || !xml.endsWith("</ANFRAGE>\n")) {
        state.SkipWithError("not written to the end");
    }
    setCounters(state, xml);
}

void BM_WriteSameBytesThroughQSaveFile(benchmark::State& state)
{
    SampleInquiry inquiry(state.range(0));
    for (auto _ : state) {
        QSaveFile file(inquiry.path);
        file.open(QIODevice::WriteOnly);
        file.write(inquiry.xml);
        file.commit();
    }
    setCounters(state, inquiry.xml);
}

void BM_ReadInquiry(benchmark::State& state)
{
    SampleInquiry inquiry(state.range(0));
    Inquiry target;
    for (auto _ : state) {
        state.PauseTiming();
        FieldRules(target).ResetFields();
        state.ResumeTiming();
        QBuffer buffer(&inquiry.xml);
        buffer.open(QIODevice::ReadOnly);
        if (LoadInquiry(target, buffer).outcome != LoadResult::Outcome::Read) {
            state.SkipWithError("not read");
        }
    }
    setCounters(state, inquiry.xml);
}

// The part of reading that parses: the same bytes under a root of another version are parsed to the end and
// nothing is applied.
void BM_ReadInquiryParseOnly(benchmark::State& state)
{
    SampleInquiry inquiry(state.range(0));
    QByteArray foreign = inquiry.xml;
    foreign.replace("version=\"1.0\">", "version=\"9.9\">");
    Inquiry target;
    for (auto _ : state) {
        QBuffer buffer(&foreign);
        buffer.open(QIODevice::ReadOnly);
        if (LoadInquiry(target, buffer).outcome != LoadResult::Outcome::ForeignFormat) {
            state.SkipWithError("not parsed to the end");
        }
    }
    setCounters(state, inquiry.xml);
}

// The memo's own share of writing and reading: its text with CR LF line breaks taken from the editor, and the same
// text given back, converted and compared with the editor's (unchanged, so the editor is left as it is).
void BM_MemoTextOut(benchmark::State& state)
{
    SampleInquiry inquiry(state.range(0));
    MemoEdit memo;
    memo.setText(inquiry.value.text(memoField));
    for (auto _ : state) {
        benchmark::DoNotOptimize(memo.text());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_MemoTextInUnchanged(benchmark::State& state)
{
    SampleInquiry inquiry(state.range(0));
    MemoEdit memo;
    memo.setText(inquiry.value.text(memoField));
    const QString text = memo.text();
    for (auto _ : state) {
        memo.setText(text);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_ReadSameBytesWithQDomDocument(benchmark::State& state)
{
    SampleInquiry inquiry(state.range(0));
    for (auto _ : state) {
        QDomDocument document;
        if (!document.setContent(inquiry.xml)) {
            state.SkipWithError("not parsed");
        }
    }
    setCounters(state, inquiry.xml);
}

// UTF-7 writes markup as UTF-16 in base64, where a scanner of bytes sees letters and digits only.
QByteArray inUtf7(const QByteArray& xml)
{
    const QString text = QString::fromLatin1(xml.mid(xml.indexOf('\n') + 1)); // after the declaration
    QByteArray utf16;
    for (const QChar c : text) {
        utf16 += char(c.unicode() >> 8);
        utf16 += char(c.unicode() & 0xFF);
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-7\"?>\n+" + utf16.toBase64(QByteArray::OmitTrailingEquals) + "-\n";
}

// Hostile or odd files of about the given size, in the shapes described at the top.
QByteArray costlyFile(const std::string& shape, qsizetype bytes)
{
    const std::string_view utf7 = " in UTF-7";
    if (shape.ends_with(utf7)) {
        return inUtf7(costlyFile(shape.substr(0, shape.size() - utf7.size()), bytes));
    }
    QByteArray xml = "<?xml version=\"1.0\"?>\n";
    if (shape == "100 attributes per tag") {
        QByteArray tag = "<x";
        for (int i = 0; i < 99; ++i) {
            tag += " a" + QByteArray::number(i) + "=\"\"";
        }
        tag += "/>\n";
        xml += "<ANFRAGE version=\"9.9\">\n" + tag.repeated(bytes / tag.size()) + "</ANFRAGE>\n";
    } else if (shape == "100 namespaces in force") {
        xml += "<ANFRAGE version=\"9.9\"";
        // The root has room for 99 besides its version; one more comes with the element around the rest.
        for (int i = 0; i < 99; ++i) {
            xml += " xmlns:p" + QByteArray::number(i) + "=\"u\"";
        }
        xml += ">\n<p0:w xmlns:q=\"u\">\n" + QByteArray("<p0:x p0:a=\"\"/>\n").repeated(bytes / 17) +
               "</p0:w>\n</ANFRAGE>\n";
    } else if (shape == "100,000 attributes on one tag") {
        xml += "<ANFRAGE version=\"1.0\"";
        for (int i = 0; i < 100000; ++i) {
            xml += " a" + QByteArray::number(i) + "=\"\"";
        }
        xml += "/>\n";
    } else if (shape == "entity of a billion characters") {
        // 4,000 characters referenced 250,000 times.
        xml += "<!DOCTYPE ANFRAGE [\n<!ENTITY a \"" + QByteArray(4000, 'a') +
               "\">\n]>\n<ANFRAGE version=\"1.0\"><panel>"
               "<Edit name=\"edStammOrt\"><Text>" +
               QByteArray("&a;").repeated(250000) + "</Text></Edit></panel></ANFRAGE>\n";
    }
    return xml;
}

// The costly files that the reader lets through are of a foreign version, so that they are parsed to the end.
void BM_ReadCostlyFile(benchmark::State& state, const std::string& shape, bool refused)
{
    const QByteArray xml = costlyFile(shape, 1 << 20);
    Inquiry target;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.setData(xml);
        buffer.open(QIODevice::ReadOnly);
        bool threw = false;
        try {
            LoadInquiry(target, buffer);
        } catch (const LumoraError&) {
            threw = true;
        }
        if (threw != refused) {
            state.SkipWithError(threw ? "refused" : "not refused");
        }
    }
    setCounters(state, xml);
}

void sizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(100 << 10)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_WriteInquiryFile)->Apply(sizes);
BENCHMARK(BM_WriteInquiryXmlOnly)->Apply(sizes);
BENCHMARK(BM_WriteInquiryXmlThroughToUtf8)->Apply(sizes);
BENCHMARK(BM_WriteInquiryXmlThroughQXmlStreamWriter)->Apply(sizes);
BENCHMARK(BM_WriteSameBytesThroughQSaveFile)->Apply(sizes);
BENCHMARK(BM_ReadInquiry)->Apply(sizes);
BENCHMARK(BM_ReadInquiryParseOnly)->Apply(sizes);
BENCHMARK(BM_ReadSameBytesWithQDomDocument)->Apply(sizes);
BENCHMARK(BM_MemoTextOut)->Apply(sizes);
BENCHMARK(BM_MemoTextInUnchanged)->Apply(sizes);
BENCHMARK_CAPTURE(BM_ReadCostlyFile, tags_of_100_attributes, std::string("100 attributes per tag"), false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadCostlyFile, namespaces_100_in_force, std::string("100 namespaces in force"), false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadCostlyFile, attributes_100000_on_one_tag, std::string("100,000 attributes on one tag"), true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadCostlyFile, entity_of_a_billion_characters, std::string("entity of a billion characters"),
                  true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadCostlyFile, attributes_100000_on_one_tag_in_utf7,
                  std::string("100,000 attributes on one tag in UTF-7"), true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadCostlyFile, entity_of_a_billion_characters_in_utf7,
                  std::string("entity of a billion characters in UTF-7"), true)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
#ifdef __GLIBC__
    // glibc raises its threshold for mapping a large block to the size of the largest one freed, so a benchmark
    // run after one that freed a large buffer gets its buffers from reused heap memory and pays no page faults,
    // while the same benchmark run first pays them on every pass: the order of the benchmarks decided the
    // comparison of reading with QDomDocument (2.8 times at 1 MB in one process, 1.1 times each in its own).
    // A fixed threshold makes every large buffer fresh memory, as in a program that reads one file.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
