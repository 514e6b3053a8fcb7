// Creating and showing the main window, beside a bare QMainWindow with a QTabWidget of eight empty pages.
#include "app/uFrmLumora.h"

#include "SilentPrompts.h"

#include <QApplication>
#include <QMainWindow>
#include <QTabWidget>

#include <benchmark/benchmark.h>

static void BM_BareWindow(benchmark::State& state)
{
    for (auto _ : state) {
        QMainWindow window;
        auto* tabs = new QTabWidget(&window);
        for (int i = 0; i < 8; ++i) {
            tabs->addTab(new QWidget, QStringLiteral("Seite %1").arg(i));
        }
        window.setCentralWidget(tabs);
        window.resize(661, 709);
        window.show();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_BareWindow)->Unit(benchmark::kMillisecond);

static void BM_LumoraWindow(benchmark::State& state)
{
    SilentPrompts prompts;
    for (auto _ : state) {
        TfrmLumora window(prompts, {QStringLiteral("lumora")});
        window.show();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_LumoraWindow)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
