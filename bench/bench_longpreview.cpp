// The preview of a very long inquiry through the window and its real dialogs, as a user starts it from the menu:
// how long until the window shows a sign of the work (the progress dialog, or without one the preview itself) and
// until the preview shows its first page, and how much memory the whole process holds before the preview, at its
// peak, while it is open, and once it is closed.
#include "MemoText.h"
#include "app/QtPrompts.h"
#include "app/uFrmLumora.h"
#include "form/AnfrageNotebook.h"
#include "form/FieldAccess.h"
#include "printer/PreviewDialog.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

// The resident memory of the whole process in MiB, now or at its peak, from /proc/self/status.
double residentMiB(const QByteArray& entry = "VmRSS:")
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(entry)) {
            return line.mid(entry.size()).trimmed().split(' ').first().toDouble() / 1024.0;
        }
    }
    return 0;
}

void longPreview(benchmark::State& state)
{
    QtPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    window.show();
    setFieldText(window.pcAnfrage()->field(Field::memProblembeschreibung), memoText(state.range(0)));
    QApplication::processEvents();
    QAction* preview = window.findChild<QAction*>(QStringLiteral("Druckvorschau1"));

    double before = 0;
    double open = 0;
    qint64 firstSign = -1;
    qint64 firstPage = -1;
    QElapsedTimer clock;
    // Answers the message about missing input, notes the first sign of work and closes the preview once it shows.
    QTimer watcher;
    watcher.setInterval(10);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!widget->isVisible()) {
                continue;
            }
            if (auto* box = qobject_cast<QMessageBox*>(widget)) {
                box->accept();
                clock.restart();
            } else if (qobject_cast<QProgressDialog*>(widget) && firstSign < 0) {
                firstSign = clock.elapsed();
            } else if (auto* dialog = qobject_cast<PreviewDialog*>(widget)) {
                if (firstSign < 0) {
                    firstSign = clock.elapsed();
                }
                if (dialog->pages()->pagesDrawn() > 0) {
                    firstPage = clock.elapsed();
                    open = residentMiB();
                    dialog->reject();
                }
            }
        }
    });
    for (auto _ : state) {
        before = residentMiB();
        clock.start();
        watcher.start();
        preview->trigger();
        watcher.stop();
        QApplication::processEvents();
    }
    state.counters["first_sign_ms"] = double(firstSign);
    state.counters["first_page_ms"] = double(firstPage);
    state.counters["rss_peak_MiB"] = residentMiB("VmHWM:");
    state.counters["rss_before_MiB"] = before;
    state.counters["rss_open_MiB"] = open;
    state.counters["rss_after_MiB"] = residentMiB();
}

} // namespace

BENCHMARK(longPreview)->Arg(1 << 20)->Arg(5 << 20)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Settings and recovery copies of its own, so that no copy of another run is offered at the start.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
