#include "MemoText.h"
#include "form/AnfrageNotebook.h"
#include "form/FieldAccess.h"
#include "inquiry/FieldRules.h"
#include "inquiry/Inquiry.h"
#include "print/PdfExport.h"
#include "printer/QtPrintDevice.h"

#include <QApplication>
#include <QPrinter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextDocument>

#include <benchmark/benchmark.h>

namespace {

// One word of the given size, as a pasted base64 blob is: letters and digits without a blank.
QString wordText(qsizetype size)
{
    QRandomGenerator random(4711);
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
    QString text;
    text.reserve(size);
    while (text.size() < size) {
        text += letters[random.bounded(int(letters.size()))];
    }
    return text;
}

QTemporaryDir& outputDir()
{
    static QTemporaryDir dir;
    return dir;
}

// Both passes of the print job, from the problem description to a PDF file of A4 pages at 600 dpi.
void printProblem(benchmark::State& state, const QString& text)
{
    Inquiry form;
    FieldRules(form).ResetFields();
    FieldRules(form).setText(Field::memProblembeschreibung, text);
    const QString file = outputDir().filePath(QStringLiteral("problem.pdf"));
    int pages = 0;
    for (auto _ : state) {
        pages = exportPdf(form, file, SheetRange{2, 2});
    }
    state.counters["pages"] = pages;
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void printMemo(benchmark::State& state)
{
    printProblem(state, memoText(state.range(0)));
}

// A problem description that is one long word, broken over lines and pages.
void printWord(benchmark::State& state)
{
    printProblem(state, wordText(state.range(0)));
}

// The same plain text printed by Qt's own text layout to the same kind of PDF.
void printTextDocument(benchmark::State& state)
{
    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    document.setPlainText(memoText(state.range(0)));
    const QString file = outputDir().filePath(QStringLiteral("document.pdf"));
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        setUpPdfPrinter(printer, file);
        document.print(&printer);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(printMemo)->Arg(100 << 10)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(printWord)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(printTextDocument)->Arg(100 << 10)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
