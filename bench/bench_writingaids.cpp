// A keystroke in the middle of a 100 KB memo with spell checking on, against checking off and against a memo
// without any highlighter; the text laid out as paragraphs of about 600 characters and as one single paragraph.
// Then the cost of the missing-input marks after a keystroke: the check with its marks and outlines, on an
// empty inquiry and on a filled one whose three free texts hold 100 KB each.
// Then what keeps the window from answering with huge input: opening a memo of 2 MB of unknown words, one cursor
// blink in a one-line memo of 1 MB, and the first check with a personal word list of 28 MB.
#include "SilentPrompts.h"

#include "app/WritingAids.h"
#include "app/uFrmLumora.h"
#include "check/CompletenessCheck.h"
#include "form/AnfrageNotebook.h"
#include "form/FieldAccess.h"
#include "form/MemoEdit.h"
#include "form/MissingInputMarks.h"
#include "form/PatientDataMarks.h"
#include "inquiry/Inquiry.h"
#include "spell/SpellChecker.h"
#include "spell/SpellHighlighter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextBlock>

#include <benchmark/benchmark.h>

namespace {

const QString dictionary = QStringLiteral("/usr/share/hunspell/de_DE");

// German sentences with a misspelt word now and then; paragraphs end with a line break unless oneParagraph.
QString memoText(qsizetype size, bool oneParagraph)
{
    const QStringList sentences = {
        QStringLiteral("Die Hauptdiagnose wurde nach den Kodierrichtlinien festgelegt, die Nebendiagnosen folgen. "),
        QStringLiteral("Bei der Verlegung des Patienten in eine andere Klinik stellt sich die Frage der Abrechnung. "),
        QStringLiteral("Der Lösungsansatz sieht vor, die Prozedur mit einem Zusatzentgelt zu vergüten. "),
        QStringLiteral("Unserer Ansicht nach ist der Sachverhalt eindeutig und bedarf keiner weiteren Klärung. "),
        QStringLiteral("Der Medizinische Dienst hat die Kodierung der Beatmungsstunden beanstandet, bzw. gekürzt. "),
        QStringLiteral("Die Fallzahlen sind im vergangenen Jahr deutlich gestiegen, wie die Tabelle zeigt. "),
        QStringLiteral("Wir bitten um eine Klarstellung, weil die Krankenkase anderer Auffasung ist. "),
    };
    QString text;
    int sentence = 0;
    qsizetype paragraph = 0;
    while (text.size() < size) {
        const QString& next = sentences.at(sentence++ % sentences.size());
        text += next;
        paragraph += next.size();
        if (!oneParagraph && paragraph > 600) {
            text += QLatin1Char('\n');
            paragraph = 0;
        }
    }
    return text;
}

// On: spelling; PatientData: spelling and the marks of what may be patient data.
enum Checking { None, Off, On, PatientData };

// Until the highlighter has checked all it left for later.
template <typename Highlighter> void waitForChecks(Highlighter& highlighter)
{
    if constexpr (requires { highlighter.checksPending(); }) {
        while (highlighter.checksPending()) {
            QApplication::processEvents();
        }
    }
}

// Words that no dictionary knows, blank-separated; a line break after every hundred unless oneLine.
QString unknownWords(qsizetype size, bool oneLine)
{
    QRandomGenerator random(17);
    const QString letters = QStringLiteral("bcdfghklmnprstvwxzaeiou");
    QString text;
    text.reserve(size + 16);
    int words = 0;
    while (text.size() < size) {
        for (int i = random.bounded(5, 11); i > 0; --i) {
            text += letters.at(random.bounded(letters.size()));
        }
        text += !oneLine && ++words % 100 == 0 ? QLatin1Char('\n') : QLatin1Char(' ');
    }
    return text;
}

void keystroke(QWidget* target, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// Types in the middle of a word in the middle of the memo's text, shown on screen: a letter, then Backspace, in turn,
// each followed by the pass of the event loop that a real keystroke gets.
void typeInTheMiddle(MemoEdit* memo, benchmark::State& state)
{
    QTextCursor cursor(memo->document());
    cursor.setPosition(memo->document()->characterCount() / 2);
    cursor.movePosition(QTextCursor::StartOfWord);
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, 2);
    memo->setTextCursor(cursor);
    memo->centerCursor();
    QApplication::processEvents();

    bool insert = true;
    for (auto _ : state) {
        if (insert) {
            keystroke(memo, Qt::Key_X, QStringLiteral("x"));
        } else {
            keystroke(memo, Qt::Key_Backspace, QString());
        }
        insert = !insert;
        QApplication::processEvents();
    }
}

void BM_KeystrokeIn100KbMemo(benchmark::State& state)
{
    const auto checking = static_cast<Checking>(state.range(0));
    const bool oneParagraph = state.range(1) != 0;
    QTemporaryDir dir;
    SpellChecker checker(dictionary, dir.filePath(QStringLiteral("woerterbuch.txt")));
    if (!checker.isAvailable()) {
        state.SkipWithError("the German dictionary is not installed");
        return;
    }
    QWidget window;
    window.resize(640, 480);
    auto* memo = new MemoEdit(&window);
    memo->resize(640, 480);
    std::unique_ptr<SpellHighlighter> highlighter;
    if (checking != None) {
        highlighter = std::make_unique<SpellHighlighter>(memo, checker);
        highlighter->setActive(checking != Off);
    }
    const Inquiry inquiry;
    std::unique_ptr<PatientDataMarks> marks;
    if (checking == PatientData) {
        marks = std::make_unique<PatientDataMarks>(QList<MemoEdit*>{memo},
                                                   [&inquiry]() -> const Inquiry& { return inquiry; });
    }
    memo->setText(memoText(100 * 1024, oneParagraph));
    window.show();
    QApplication::processEvents();
    if (highlighter) {
        waitForChecks(*highlighter);
    }

    typeInTheMiddle(memo, state);
    state.SetLabel(checking == PatientData ? "checking on, patient data marked"
                   : checking == On        ? "checking on"
                   : checking == Off       ? "checking off"
                                           : "no highlighter");
}
BENCHMARK(BM_KeystrokeIn100KbMemo)
    ->ArgsProduct({{None, Off, On, PatientData}, {0, 1}})
    ->ArgNames({"checking", "oneParagraph"})
    ->Unit(benchmark::kMicrosecond);

// How long opening a memo of 2 MB of unknown words keeps the window from answering: setting the text and the
// first round of events, with spell checking on and off.
void BM_OpenBigMemo(benchmark::State& state)
{
    const bool checking = state.range(0) != 0;
    QTemporaryDir dir;
    SpellChecker checker(dictionary, dir.filePath(QStringLiteral("woerterbuch.txt")));
    if (!checker.isAvailable()) {
        state.SkipWithError("the German dictionary is not installed");
        return;
    }
    const QString text = unknownWords(2 * 1024 * 1024, false);
    for (auto _ : state) {
        QWidget window;
        window.resize(640, 480);
        auto* memo = new MemoEdit(&window);
        memo->resize(640, 480);
        SpellHighlighter highlighter(memo, checker);
        highlighter.setActive(checking);
        window.show();
        QApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        memo->setText(text);
        QApplication::processEvents();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        state.PauseTiming();
        waitForChecks(highlighter);
        state.ResumeTiming();
    }
    state.SetLabel(checking ? "checking on" : "checking off");
}
BENCHMARK(BM_OpenBigMemo)->Arg(0)->Arg(1)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

// One blink of the cursor in a one-line memo of 1 MB: the memo draws the cursor's paragraph again.
void BM_CursorBlinkInOneLineMemo(benchmark::State& state)
{
    QTemporaryDir dir;
    SpellChecker checker(dictionary, dir.filePath(QStringLiteral("woerterbuch.txt")));
    QWidget window;
    window.resize(640, 480);
    auto* memo = new MemoEdit(&window);
    memo->resize(640, 480);
    SpellHighlighter highlighter(memo, checker);
    memo->setText(unknownWords(1024 * 1024, true));
    window.show();
    QApplication::processEvents();
    waitForChecks(highlighter);
    QTextCursor cursor(memo->document());
    cursor.setPosition(1000);
    memo->setTextCursor(cursor);
    QApplication::processEvents();
    const QRect blink = memo->cursorRect();
    for (auto _ : state) {
        memo->viewport()->repaint(blink);
    }
}
BENCHMARK(BM_CursorBlinkInOneLineMemo)->Unit(benchmark::kMillisecond);

// The window's first check of a memo while the dictionary loads with a personal word list of 28 MB: how long the
// window's thread waits, and how long until the dictionary is there.
void BM_FirstCheckWithBigWordList(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString list = dir.filePath(QStringLiteral("woerterbuch.txt"));
    {
        QFile file(list);
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the word list");
            return;
        }
        const QString words = unknownWords(28 * 1024 * 1024, false).replace(QLatin1Char(' '), QLatin1Char('\n'));
        file.write(words.toUtf8());
    }
    for (auto _ : state) {
        SpellChecker checker(dictionary, list);
        QElapsedTimer clock;
        clock.start();
        checker.loadInBackground(); // as the window does once it is painted, while its memos are highlighted
        MemoEdit memo;
        SpellHighlighter highlighter(&memo, checker);
        memo.setText(memoText(10 * 1024, false));
        QApplication::processEvents();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        checker.load();
        state.counters["loaded_s"] = double(clock.elapsed()) / 1000;
    }
}
BENCHMARK(BM_FirstCheckWithBigWordList)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// After a keystroke the marks run the check once and put its result on the tabs and outlines.
void BM_MarksAfterKeystroke(benchmark::State& state)
{
    const bool filled = state.range(0) != 0;
    SilentPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    AnfrageNotebook& notebook = *window.pcAnfrage();
    if (filled) {
        for (const char* name : {"memProblembeschreibung", "memLoesungsansatz", "memAltLoesungsansatz"}) {
            setFieldText(notebook.field(fieldDef(QString::fromLatin1(name))->field), memoText(100 * 1024, false));
        }
        for (const char* name :
             {"edStammInstitution", "edStammVorname", "edStammNachname", "edStammStrasse", "edStammPLZ", "edStammOrt",
              "edStammTelefon", "edStammEMail", "edRelevanzAnzahlDiesesJahr", "edRelevanzAnzahlVorherigesJahr",
              "edRelevanzAnzahlKliniken", "memRelevanzPexalSystem"}) {
            setFieldText(notebook.field(fieldDef(QString::fromLatin1(name))->field), QStringLiteral("12345"));
        }
        setFieldChecked(notebook.field(Field::rbHintergrundKodierung), true);
        setFieldChecked(notebook.field(Field::cbHintergrundEinzelfall), true);
    }
    window.show();
    QApplication::processEvents();
    MissingInputMarks& marks = window.writingAids()->marks();
    for (auto _ : state) {
        marks.update();
    }
    state.SetLabel(filled ? "filled, 3 x 100 KB free text" : "empty inquiry");
}
BENCHMARK(BM_MarksAfterKeystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The completeness check alone, as Save runs it, for comparison.
void BM_CompletenessCheck(benchmark::State& state)
{
    SilentPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    for (const char* name : {"memProblembeschreibung", "memLoesungsansatz", "memAltLoesungsansatz"}) {
        setFieldText(window.pcAnfrage()->field(fieldDef(QString::fromLatin1(name))->field),
                     memoText(100 * 1024, false));
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(CheckRequiredFields(window.pcAnfrage()->inquiry(), window.requiredFieldLists()));
    }
}
BENCHMARK(BM_CompletenessCheck)->Unit(benchmark::kMicrosecond);

// A keystroke in the middle of a 100 KB memo of the window, with everything a change of the inquiry runs there:
// the missing-input marks, the spelling check and the recovery copy's schedule.
void BM_KeystrokeInWindowMemo(benchmark::State& state)
{
    SilentPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    MemoEdit* memo = window.pcAnfrage()->memo(Field::memProblembeschreibung);
    setFieldText(memo, memoText(100 * 1024, false));
    window.pcAnfrage()->setCurrentIndex(2);
    window.show();
    QApplication::processEvents();
    typeInTheMiddle(memo, state);
}
BENCHMARK(BM_KeystrokeInWindowMemo)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
