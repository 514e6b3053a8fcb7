// What a recovery copy of an inquiry with a large memo costs the window: the longest time its thread does not come
// round to its events while the copy falls due and is written (the manual time of each iteration), and the time
// until the copy is on disk ("until_written_ms"). The change before the copy is made in another field (second
// argument 0) or in the large memo itself (1).

#include "EscapedMemoText.h"
#include "app/RecoveryAutosave.h"
#include "app/RecoverySchedule.h"
#include "app/RecoveryStore.h"
#include "form/AnfrageNotebook.h"
#include "form/FieldAccess.h"
#include "form/MemoEdit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextCursor>

#include <benchmark/benchmark.h>

namespace {

void BM_RecoveryCopyBlocksWindow(benchmark::State& state)
{
    QTemporaryDir dir;
    AnfrageNotebook notebook;
    notebook.ResetFields();
    setFieldText(notebook.field(Field::memProblembeschreibung), escapedMemoText(state.range(0)));
    RecoveryStore store(dir.filePath(QStringLiteral("recovery")));
    qint64 now = 0;
    RecoveryAutosave autosave(
        store, [&notebook] { return notebook.inquiry(); }, [] { return QStringLiteral("/daten/anfrage.xml"); });
    autosave.setClock([&now] { return now; });
    // The first copy locks the program's own name.
    autosave.changed();
    now += RecoverySchedule::QuietMs;
    autosave.writeIfDue();
    const QString copy = store.ownInquiryPath();

    const bool inMemo = state.range(1) != 0;
    double untilWritten = 0;
    int round = 0;
    for (auto _ : state) {
        // The copy goes, but not the inquiry: what the window took for the last copy may serve the next.
        store.remove();
        while (QFile::exists(copy)) {
            QApplication::processEvents();
        }
        ++round;
        if (inMemo) {
            QTextCursor end(notebook.memo(Field::memProblembeschreibung)->document());
            end.movePosition(QTextCursor::End);
            end.insertText(QStringLiteral("x"));
        } else {
            setFieldText(notebook.field(Field::edStammOrt), QString::number(round));
        }
        autosave.changed();
        now += RecoverySchedule::QuietMs;

        QElapsedTimer clock;
        clock.start();
        qint64 last = 0;
        qint64 longest = 0;
        const auto turn = [&] {
            const qint64 at = clock.nsecsElapsed();
            longest = std::max(longest, at - last);
            last = at;
        };
        if (!autosave.writeIfDue()) {
            state.SkipWithError("no copy due");
            break;
        }
        turn();
        while (!QFile::exists(copy)) {
            QApplication::processEvents();
            turn();
        }
        state.SetIterationTime(double(longest) / 1e9);
        untilWritten += double(clock.nsecsElapsed()) / 1e6;
    }
    state.counters["until_written_ms"] = benchmark::Counter(untilWritten, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RecoveryCopyBlocksWindow)
    ->Args({1 << 20, 0})
    ->Args({40 << 20, 0})
    ->Args({40 << 20, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
