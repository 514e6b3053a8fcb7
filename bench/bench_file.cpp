// Writing and reading inquiries whose memo holds 100 KB, 1 MB and 10 MB, beside what the same bytes cost without
// our code: QSaveFile for writing, QDomDocument::setContent for reading.

#include "file/InquiryReader.h"
#include "file/InquiryWriter.h"
#include "form/AnfrageNotebook.h"
#include "form/FieldAccess.h"

#include <QApplication>
#include <QBuffer>
#include <QDomDocument>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const QString memoName = QStringLiteral("memProblembeschreibung");

// Lines of 80 characters with umlauts and characters that need escaping, joined by CR LF.
QString memoText(qsizetype bytes)
{
    const QString line = QStringLiteral("Kodierung der Hauptdiagnose bei Übernahme & Verlegung <Fall 4711>: Prüfung ");
    QString text;
    text.reserve(bytes + line.size() + 2);
    while (text.size() < bytes) {
        text += line + QStringLiteral("\r\n");
    }
    return text;
}

struct Inquiry
{
    explicit Inquiry(qsizetype memoBytes)
    {
        notebook.ResetFields();
        setFieldText(notebook.field(memoName), memoText(memoBytes));
        xml = InquiryXml(notebook);
        path = dir.filePath(QStringLiteral("anfrage.xml"));
    }
    AnfrageNotebook notebook;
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
    Inquiry inquiry(state.range(0));
    for (auto _ : state) {
        SaveInquiryFile(inquiry.notebook, inquiry.path);
    }
    setCounters(state, inquiry.xml);
}

// The part of writing that builds the bytes from the fields, without the file.
void BM_WriteInquiryXmlOnly(benchmark::State& state)
{
    Inquiry inquiry(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(InquiryXml(inquiry.notebook));
    }
    setCounters(state, inquiry.xml);
}

void BM_WriteSameBytesThroughQSaveFile(benchmark::State& state)
{
    Inquiry inquiry(state.range(0));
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
    Inquiry inquiry(state.range(0));
    AnfrageNotebook target;
    for (auto _ : state) {
        state.PauseTiming();
        target.ResetFields();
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
    Inquiry inquiry(state.range(0));
    QByteArray foreign = inquiry.xml;
    foreign.replace("version=\"1.0\">", "version=\"9.9\">");
    AnfrageNotebook target;
    for (auto _ : state) {
        QBuffer buffer(&foreign);
        buffer.open(QIODevice::ReadOnly);
        if (LoadInquiry(target, buffer).outcome != LoadResult::Outcome::ForeignFormat) {
            state.SkipWithError("not parsed to the end");
        }
    }
    setCounters(state, inquiry.xml);
}

void BM_ReadSameBytesWithQDomDocument(benchmark::State& state)
{
    Inquiry inquiry(state.range(0));
    for (auto _ : state) {
        QDomDocument document;
        if (!document.setContent(inquiry.xml)) {
            state.SkipWithError("not parsed");
        }
    }
    setCounters(state, inquiry.xml);
}

void sizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(100 << 10)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_WriteInquiryFile)->Apply(sizes);
BENCHMARK(BM_WriteInquiryXmlOnly)->Apply(sizes);
BENCHMARK(BM_WriteSameBytesThroughQSaveFile)->Apply(sizes);
BENCHMARK(BM_ReadInquiry)->Apply(sizes);
BENCHMARK(BM_ReadInquiryParseOnly)->Apply(sizes);
BENCHMARK(BM_ReadSameBytesWithQDomDocument)->Apply(sizes);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
