// A keystroke in the middle of a 100 KB memo with spell checking on, against checking off and against a memo
// without any highlighter; the text laid out as paragraphs of about 600 characters and as one single paragraph.
// Then the cost of the missing-input marks after a keystroke: the check with its marks and outlines, on an
// empty inquiry and on a filled one whose three free texts hold 100 KB each.
#include "SilentPrompts.h"

#include "app/WritingAids.h"
#include "app/uFrmLumora.h"
#include "check/CompletenessCheck.h"
#include "check/MissingInputMarks.h"
#include "form/AnfrageNotebook.h"
#include "form/FieldAccess.h"
#include "form/MemoEdit.h"
#include "spell/SpellChecker.h"
#include "spell/SpellHighlighter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>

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

enum Checking { None, Off, On };

void keystroke(QWidget* target, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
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
        highlighter->setActive(checking == On);
    }
    memo->setText(memoText(100 * 1024, oneParagraph));
    window.show();
    QApplication::processEvents();

    // In the middle of a word in the middle of the text, shown on screen.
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
    state.SetLabel(checking == On ? "checking on" : checking == Off ? "checking off" : "no highlighter");
}
BENCHMARK(BM_KeystrokeIn100KbMemo)
    ->ArgsProduct({{None, Off, On}, {0, 1}})
    ->ArgNames({"checking", "oneParagraph"})
    ->Unit(benchmark::kMicrosecond);

// After a keystroke the marks run the check once and put its result on the tabs and outlines.
void BM_MarksAfterKeystroke(benchmark::State& state)
{
    const bool filled = state.range(0) != 0;
    SilentPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    AnfrageNotebook& notebook = *window.pcAnfrage();
    if (filled) {
        for (const char* name : {"memProblembeschreibung", "memLoesungsansatz", "memAltLoesungsansatz"}) {
            setFieldText(notebook.field(QString::fromLatin1(name)), memoText(100 * 1024, false));
        }
        for (const char* name :
             {"edStammInstitution", "edStammVorname", "edStammNachname", "edStammStrasse", "edStammPLZ", "edStammOrt",
              "edStammTelefon", "edStammEMail", "edRelevanzAnzahlDiesesJahr", "edRelevanzAnzahlVorherigesJahr",
              "edRelevanzAnzahlKliniken", "memRelevanzPexalSystem"}) {
            setFieldText(notebook.field(QString::fromLatin1(name)), QStringLiteral("12345"));
        }
        setFieldChecked(notebook.field(u"rbHintergrundKodierung"), true);
        setFieldChecked(notebook.field(u"cbHintergrundEinzelfall"), true);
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
        setFieldText(window.pcAnfrage()->field(QString::fromLatin1(name)), memoText(100 * 1024, false));
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(CheckRequiredFields(*window.pcAnfrage(), window.requiredFieldLists()));
    }
}
BENCHMARK(BM_CompletenessCheck)->Unit(benchmark::kMicrosecond);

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
