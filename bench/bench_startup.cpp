// From starting a process to its first painted window: a bare QMainWindow with a QTabWidget of eight empty pages,
// the program's window without a dictionary, and the program's window with the German dictionaries. Each start is a
// process of its own, so that nothing is left loaded from an earlier one: this program itself, started with
// "--window N", sets up as the program does, shows the window and, once it has been painted, writes "painted" and
// quits at once, whether its dictionary is still loading or not; the last variant quits only once the dictionaries
// are there, and so shows what they cost in all and when the memos can be checked.
// The time measured ends when the parent reads "painted"; the counters say when the process had ended (exit_ms)
// and how much CPU time all its threads used (cpu_ms).
// On the offscreen platform by default; under a virtual X server as the program runs on a desktop:
//     xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb build/bench/bench_startup
#include "SilentPrompts.h"

#include "app/WritingAids.h"
#include "app/uFrmLumora.h"
#include "core/GermanLocale.h"
#include "fonts/StandInFonts.h"
#include "spell/SpellChecker.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include <sys/resource.h>

namespace {

enum Window { Bare, WithoutDictionary, WithDictionary, UntilDictionaryLoaded };

// Says "painted" once the watched window has been painted and shown, and quits then or, given a checker, once that
// has loaded its dictionary.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(SpellChecker* checker) : m_checker(checker) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // The window's buffer is flushed to the screen right after its widgets are painted, before this runs.
            QTimer::singleShot(0, this, [this] {
                std::fputs("painted\n", stdout);
                std::fflush(stdout);
                if (m_checker && m_checker->isLoading()) {
                    connect(m_checker, &SpellChecker::loaded, qApp, &QCoreApplication::quit);
                } else {
                    QCoreApplication::quit();
                }
            });
        }
        return false;
    }

private:
    SpellChecker* m_checker;
};

int showWindow(int argc, char** argv, Window kind)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumora"));
    SilentPrompts prompts;
    std::unique_ptr<QMainWindow> window;
    SpellChecker* checker = nullptr;
    if (kind == Bare) {
        window = std::make_unique<QMainWindow>();
        auto* tabs = new QTabWidget(window.get());
        for (int i = 0; i < 8; ++i) {
            tabs->addTab(new QWidget, QStringLiteral("Seite %1").arg(i));
        }
        window->setCentralWidget(tabs);
        window->resize(661, 709);
    } else {
        // As the program's main() does.
        useGermanWithoutSystemLocale();
        standInForMissingFonts(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
        auto lumora = std::make_unique<TfrmLumora>(prompts, QStringList{QStringLiteral("lumora")});
        if (kind == UntilDictionaryLoaded) {
            checker = &lumora->writingAids()->spellChecker();
        }
        window = std::move(lumora);
    }
    FirstPaint firstPaint(checker);
    window->installEventFilter(&firstPaint);
    window->show();
    return app.exec();
}

double cpuSecondsOfChildren()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_StartToFirstPaint(benchmark::State& state)
{
    const auto kind = Window(state.range(0));
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Default settings (spell checking on), no recovery copies to offer.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    if (kind == WithoutDictionary) {
        environment.insert(QStringLiteral("LUMORA_DICTIONARY"), home.filePath(QStringLiteral("keines/de_DE")));
    }
    double exitSeconds = 0;
    double cpuSeconds = 0;
    for (auto _ : state) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setStandardErrorFile(QProcess::nullDevice()); // the offscreen platform's chatter, each time
        const double cpuBefore = cpuSecondsOfChildren();
        QElapsedTimer clock;
        clock.start();
        process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--window"), QString::number(kind)});
        while (!process.canReadLine() && process.waitForReadyRead(60000)) {
        }
        const double painted = double(clock.nsecsElapsed()) / 1e9;
        const bool sawPaint = process.readLine().startsWith("painted");
        if (!process.waitForFinished(60000) || !sawPaint || process.exitCode() != 0) {
            state.SkipWithError("the window did not come up and quit");
            return;
        }
        exitSeconds += double(clock.nsecsElapsed()) / 1e9;
        cpuSeconds += cpuSecondsOfChildren() - cpuBefore;
        state.SetIterationTime(painted);
    }
    state.counters["exit_ms"] = benchmark::Counter(exitSeconds * 1000, benchmark::Counter::kAvgIterations);
    state.counters["cpu_ms"] = benchmark::Counter(cpuSeconds * 1000, benchmark::Counter::kAvgIterations);
    const char* labels[] = {"bare window", "no dictionary", "dictionary", "dictionary, quit once loaded"};
    state.SetLabel(labels[kind]);
}
BENCHMARK(BM_StartToFirstPaint)
    ->ArgName("window")
    ->Arg(Bare)
    ->Arg(WithoutDictionary)
    ->Arg(WithDictionary)
    ->Arg(UntilDictionaryLoaded)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    if (argc == 3 && qstrcmp(argv[1], "--window") == 0) {
        return showWindow(argc, argv, Window(QByteArray(argv[2]).toInt()));
    }
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
