/*
 * Runs the word scanner, the spell checker, the highlighter and the context menu actions against
 * real Hunspell dictionaries and small fixture ones. Each test starts with a new temporary folder,
 * so a personal word list holds only what that test put there. The checker tests ask for words and
 * suggestions directly. The memo tests attach a highlighter to an editor, change the text and read
 * the underlines back from the paragraph layouts. Loading and the checking of long texts may go on
 * after a call returns, so those tests run the event loop until nothing is pending before they
 * compare.
 */
#include "form/MemoEdit.h"
#include "spell/SpellChecker.h"
#include "spell/SpellContextMenu.h"
#include "spell/SpellHighlighter.h"
#include "spell/WordScanner.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/resource.h>
#endif

#ifndef LUMORA_FIXTURES
// The fallback is the working directory. It has to be a string literal, because the tests join it
// to paths such as "/spell/latin1" at compile time.
#define LUMORA_FIXTURES "."
#endif

namespace {

// The dictionaries are named without an extension, since each consists of an .aff and a .dic file.
// The medical terms below are a single word file and carry their .dic.
const QString german = QStringLiteral("/usr/share/hunspell/de_DE");
const QString frami = QStringLiteral("/usr/share/hunspell/de_DE_frami");
const QString medical = QStringLiteral("/usr/share/hunspell/de_med.dic");

// Writes a personal word list of that many made-up words, which takes seconds to load.
bool writeLongWordList(const QString& path, int words)
{
    // The destructor closes the file, so the list is completely written by the time the caller
    // sees true.
    QFile list(path);
    if (!list.open(QIODevice::WriteOnly)) {
        return false;
    }
    for (int i = 0; i < words; ++i) {
        // The counter is written in base 36 with its zeros turned into "q": 36 is "10" and gives
        // the line "Lumorixwort1q".
        list.write(QByteArray("Lumorixwort") + QByteArray::number(i, 36).replace(QByteArray("0"), "q") + "\n");
    }
    return true;
}

#ifdef Q_OS_LINUX
// The threads of this process.
int threadCount()
{
    // Linux keeps one folder per running thread there, the main thread included. The entries "."
    // and ".." are left out, or the count would be two too high.
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}
#endif

// The underlined words of a memo, in order.
QStringList underlined(const QPlainTextEdit& memo)
{
    QStringList words;
    for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next()) {
        // The highlighter keeps its formats in the paragraph's layout and not in the document, so
        // the text's own character formats would show nothing here.
        for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
            // A layout can carry other formats as well. Only the spelling underline counts as a
            // misspelt word.
            if (range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline) {
                words << block.text().mid(range.start, range.length);
            }
        }
    }
    return words;
}

// The underlines as "block:start:length", to compare a memo highlighted bit by bit with one highlighted anew.
QStringList underlineRanges(const QPlainTextEdit& memo)
{
    QStringList ranges;
    for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next()) {
        for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
            // Every format counts here, whatever its style, so a stray range left behind by an
            // edit makes the comparison fail too. A word of four letters at the start of the
            // second paragraph gives "1:0:4".
            ranges << QStringLiteral("%1:%2:%3").arg(block.blockNumber()).arg(range.start).arg(range.length);
        }
    }
    return ranges;
}

} // namespace

// Qt Test runs each private slot as a test, with init() before each of them and before each data
// row. A slot ending in _data only fills the table for the test of the same name.
class TestSpellChecking : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void scanner_data();
    void scanner();
    void knownWords_data();
    void knownWords();
    void suggestions();
    void personalListSurvivesRestart();
    void personalListWriteError();
    void personalListAppended_data();
    void personalListAppended();
    void personalListFullDisk();
    void loadingDoesNotWait();
    void announcedLoadLeavesTheCheckForLater();
    void destroyedWhileLoading();
    void ignoreLastsForTheSession();
    void latin1Dictionary();
    void dictionaryInFolderWithUmlauts();
    void noDictionary();
    void supplement_data();
    void supplement();
    void medicalDischargeLetter();

    void underlinesOnlyMisspeltWords();
    void domainWordsNotUnderlined();
    void memoWithoutDictionary();
    void editsRecheckLikeAFreshHighlighter_data();
    void editsRecheckLikeAFreshHighlighter();
    void bigMemoCheckedInSlices();
    void cursorParagraphKeepsItsLayout();
    void wordBeingTypedWaits();
    void textReplacedWhileAWordWaits();
    void switchingOffRemovesUnderlines();

    void contextMenuSuggestions();
    void contextMenuAddToDictionary();
    void contextMenuOverKnownWord();

private:
    // Each call makes a new checker over the same personal list, so a second call stands for a
    // restart of the program.
    std::unique_ptr<SpellChecker> germanChecker();
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSpellChecking::init()
{
    // Replacing the pointer deletes the previous test's folder with everything in it, so no word
    // list reaches the next test.
    m_dir = std::make_unique<QTemporaryDir>();
    if (!QFile::exists(german + QStringLiteral(".dic"))) {
        // A skip in init() skips the test about to run, so without this dictionary even the tests
        // that use only fixtures do not run.
        QSKIP("the German dictionary (hunspell-de-de) is not installed");
    }
}

std::unique_ptr<SpellChecker> TestSpellChecking::germanChecker()
{
    // The subfolder "woerter" does not exist at first. The checker has to create it when it saves
    // its first word.
    return std::make_unique<SpellChecker>(german, m_dir->filePath(QStringLiteral("woerter/woerterbuch.txt")));
}

void TestSpellChecking::scanner_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");

    // A period in the expected words stands for the span's followedByPeriod flag; the span itself
    // ends before it. The comma after "Haus" leaves no trace.
    QTest::newRow("plain") << "Das Haus, der Garten." << QStringList{"Das", "Haus", "der", "Garten."};
    QTest::newRow("hyphen inside") << "E-Mail und ICD-Kode" << QStringList{"E-Mail", "und", "ICD-Kode"};
    // A hyphen belongs to a word only between letters, so the first part of a shortened compound
    // is checked as "Haupt".
    QTest::newRow("hyphen at the end") << "Haupt- und Nebendiagnose" << QStringList{"Haupt", "und", "Nebendiagnose"};
    // One digit drops everything joined to it: "ICD-10" does not leave "ICD" behind to be checked.
    QTest::newRow("digits leave the word out") << "ICD-10 5-893 Stufe2 im Jahr 2024" << QStringList{"im", "Jahr"};
    // "z.B." falls into two single letters, and a single letter is not checked.
    QTest::newRow("single letters") << "z.B. a b" << QStringList{};
    QTest::newRow("abbreviation with period") << "bzw. ggf" << QStringList{"bzw.", "ggf"};
    QTest::newRow("apostrophe ends a word") << "geht's" << QStringList{"geht"};
    // Mail and web addresses are left out whole; otherwise parts such as "klinik" or "seite" would
    // be checked as words.
    QTest::newRow("addresses") << "Mail an max@klinik.de oder www.klinik.de und https://x.de/seite"
                               << QStringList{"Mail", "an", "oder", "und"};
    // U+2028 breaks a line without starting a new paragraph, so both words arrive in the same text
    // and must still be separated.
    QTest::newRow("umlauts, line separator") << QString("Größe\u2028Maß") << QStringList{"Größe", "Maß"};
}

void TestSpellChecking::scanner()
{
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    QStringList found;
    for (const WordSpan& span : wordsToCheck(text, 0, text.size())) {
        // Start and length are positions in the text passed in, so the word can be cut straight
        // out of it. The period is put back from the flag to compare both in one string.
        found << text.sliced(span.start, span.length) + (span.followedByPeriod ? "." : "");
    }
    QCOMPARE(found, words);
}

void TestSpellChecking::knownWords_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("correct");

    QTest::newRow("Haus") << "Haus" << true;
    QTest::newRow("Straße") << "Straße" << true;
    QTest::newRow("compound") << "Problembeschreibung" << true;
    QTest::newRow("misspelt") << "Problembeschreibng" << false;
    QTest::newRow("swapped letters") << "Hauptdiagonse" << false;
    // Case matters: "Haus" is right, while the noun in lower case counts as an error.
    QTest::newRow("lower case noun") << "haus" << false;
    // There is no supplement and the personal list is empty here, so these words must be known
    // without either.
    for (const char* word : {"OPS", "ICD", "DRG", "ZE", "PEPP", "Hauptdiagnose", "Nebendiagnose", "Pexal", "Talvor"}) {
        QTest::newRow(word) << word << true;
    }
    // A hyphenated word is right when its parts are. The next row shows that one wrong part is
    // enough to make the whole word wrong.
    QTest::newRow("known parts") << "DRG-System" << true;
    QTest::newRow("an unknown part") << "DRG-Sysdem" << false;
}

void TestSpellChecking::knownWords()
{
    QFETCH(QString, word);
    QFETCH(bool, correct);
    auto checker = germanChecker();
    // Asking for availability needs a loaded dictionary, and no load was started here, so the
    // checker loads it on the spot.
    QVERIFY(checker->isAvailable());
    QCOMPARE(checker->isCorrect(word), correct);
}

void TestSpellChecking::suggestions()
{
    auto checker = germanChecker();
    const QStringList forDiagnose = checker->suggestions(QStringLiteral("Hauptdiagonse"));
    // The suggestions are printed on failure, because they depend on the dictionary version
    // installed.
    QVERIFY2(forDiagnose.contains(QStringLiteral("Hauptdiagnose")), qPrintable(forDiagnose.join(',')));
    const QStringList forStrasse = checker->suggestions(QStringLiteral("Strase"));
    QVERIFY2(forStrasse.contains(QStringLiteral("Straße")), qPrintable(forStrasse.join(',')));
    // The context menu lists these as they come, so the number has to stay small.
    QVERIFY(forStrasse.size() <= 5);
}

void TestSpellChecking::personalListSurvivesRestart()
{
    const QString path = m_dir->filePath(QStringLiteral("woerter/woerterbuch.txt"));
    {
        auto checker = germanChecker();
        QVERIFY(!checker->isCorrect(QStringLiteral("Lumorix")));
        // An empty optional means the word was saved; otherwise it holds the message for the user.
        QCOMPARE(checker->addToPersonalList(QStringLiteral("Lumorix")), std::nullopt);
        QVERIFY(checker->isCorrect(QStringLiteral("Lumorix")));
    }
    // Another running program adds a word meanwhile; the next addition keeps it.
    QFile other(path);
    QVERIFY(other.open(QIODevice::Append));
    other.write("Größenwert\n");
    other.close();
    {
        auto checker = germanChecker();
        QVERIFY(checker->isCorrect(QStringLiteral("Lumorix")));
        QVERIFY(checker->isCorrect(QStringLiteral("Größenwert")));
        QCOMPARE(checker->addToPersonalList(QStringLiteral("Talvorfall")), std::nullopt);
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The words stand in the order they were added, one to a line, and the word written by the
    // other program keeps its place in the middle.
    QCOMPARE(QString::fromUtf8(file.readAll()), QStringLiteral("Lumorix\nGrößenwert\nTalvorfall\n"));
}

void TestSpellChecking::personalListWriteError()
{
    // The data folder's place is taken by a file: no folder, no list.
    QFile blocker(m_dir->filePath(QStringLiteral("datei")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The list's folder "datei" cannot be created, because an ordinary file of that name is
    // already there.
    SpellChecker checker(german, m_dir->filePath(QStringLiteral("datei/woerterbuch.txt")));
    const std::optional<QString> error = checker.addToPersonalList(QStringLiteral("Lumorix"));
    QVERIFY(error);
    QVERIFY2(error->contains(QStringLiteral("Wörterbuch")), qPrintable(*error));
    // A failed save does not take the word away: it stays known for as long as this checker lives.
    QVERIFY(checker.isCorrect(QStringLiteral("Lumorix")));
}

void TestSpellChecking::personalListAppended_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QByteArray>("after"); // the same as before when the word cannot be added
    QTest::addColumn<QString>("known");    // a word of the list as it was

    // These turn a literal into the bytes of a file in the named encoding, so that a row states
    // exactly what lies on the disk.
    const auto utf8 = [](const char16_t* text) { return QString::fromUtf16(text).toUtf8(); };
    const auto latin1 = [](const char16_t* text) { return QString::fromUtf16(text).toLatin1(); };
    QTest::newRow("no file yet") << QByteArray() << "Lumorix" << QByteArray("Lumorix\n") << "Haus";
    QTest::newRow("comments and blank lines") << utf8(u"# Meine Wörter\n\nLumorixgröße\n\n") << "Lumorix"
                                              << utf8(u"# Meine Wörter\n\nLumorixgröße\n\nLumorix\n") << "Lumorixgröße";
    // The added line has to end in CR LF like the others, or the file would mix two kinds of line
    // end.
    QTest::newRow("CR LF") << utf8(u"# Liste\r\n\r\nMaß\r\n") << "Lumorix" << utf8(u"# Liste\r\n\r\nMaß\r\nLumorix\r\n")
                           << "Maß";
    // Without a line end put in first, the new word would run on from the old one as
    // "TalvorfallLumorix".
    QTest::newRow("no line end at the end")
        << QByteArray("Talvorfall") << "Lumorix" << QByteArray("Talvorfall\nLumorix\n") << "Talvorfall";
    // The kind of line end is taken from the earlier line, as the last one has none.
    QTest::newRow("CR LF, none at the end") << QByteArray("# x\r\nTalvorfall") << "Lumorix"
                                            << QByteArray("# x\r\nTalvorfall\r\nLumorix\r\n") << "Talvorfall";
    QTest::newRow("Latin-1") << latin1(u"# Wörter\nLumorixgröße\n") << "Übermaßwert"
                             << latin1(u"# Wörter\nLumorixgröße\nÜbermaßwert\n") << "Lumorixgröße";
    // "Ł" has no Latin-1 form. Writing it would mean replacing the letter or changing the encoding
    // of the user's file, so the file stays as it is and an error is returned.
    QTest::newRow("Latin-1, a letter it lacks")
        << latin1(u"Lumorixgröße\n") << "Łódźwert" << latin1(u"Lumorixgröße\n") << "Lumorixgröße";
    // The byte order mark must not be read as part of the first word, or "Maß" would be unknown.
    QTest::newRow("UTF-8 with byte order mark")
        << utf8(u"\uFEFFMaß\n") << "Übermaßwert" << utf8(u"\uFEFFMaß\nÜbermaßwert\n") << "Maß";
    // The lengths are given because every second byte of these letters is zero and would end a
    // plain C string. The mark takes 2 bytes, "Talvorfall" 20 and CR LF 4, which makes 26;
    // "Lumorix" and its line end add 18 more, which makes 44.
    QTest::newRow("UTF-16 with byte order mark")
        << QByteArray("\xff\xfeT\0a\0l\0v\0o\0r\0f\0a\0l\0l\0\r\0\n\0", 26) << "Lumorix"
        << QByteArray("\xff\xfeT\0a\0l\0v\0o\0r\0f\0a\0l\0l\0\r\0\n\0L\0u\0m\0o\0r\0i\0x\0\r\0\n\0", 44)
        << "Talvorfall";
    // A word already in the list is not written twice. The file is not touched at all, so even the
    // missing line end stays missing.
    QTest::newRow("already there") << QByteArray("# x\nLumorix") << "Lumorix" << QByteArray("# x\nLumorix")
                                   << "Lumorix";
}

// The list is the user's file: what it holds stays byte for byte, and a new word follows in its encoding and with
// its line ends.
void TestSpellChecking::personalListAppended()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, word);
    QFETCH(QByteArray, after);
    QFETCH(QString, known);

    const QString path = m_dir->filePath(QStringLiteral("woerter/woerterbuch.txt"));
    // An empty "before" stands for no file at all, not for an empty one.
    if (!before.isEmpty()) {
        QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("woerter"))));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(before);
    }
    auto checker = germanChecker();
    // The known word is looked up before the addition, which shows that the existing content was
    // read in its own encoding.
    QVERIFY(checker->isCorrect(known));
    const std::optional<QString> error = checker->addToPersonalList(word);
    // An unchanged file has two possible causes. If the word was already in it, there is no error;
    // if it was not, it could not be written and an error is due. Of the rows, only the one with
    // "Łódźwert" expects an error.
    QCOMPARE(error.has_value(), after == before && !before.contains(word.toUtf8()));
    if (error) {
        QVERIFY2(error->contains(QStringLiteral("Latin-1")), qPrintable(*error));
    }
    // The word is known in this session whether or not it reached the file.
    QVERIFY(checker->isCorrect(word));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), after);
    auto restarted = germanChecker();
    QVERIFY(restarted->isCorrect(known));
    // After a restart the word is known only if it was saved.
    QCOMPARE(restarted->isCorrect(word), !error);
}

// A write that fails half-way (here at the file size limit, as on a full disk) is reported, and the list keeps
// exactly what it had: no half word is left at its end.
void TestSpellChecking::personalListFullDisk()
{
#ifdef Q_OS_LINUX
    const QString path = m_dir->filePath(QStringLiteral("woerterbuch.txt"));
    const QByteArray before = "# Liste\nTalvorfall\n";
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(before);
    file.close();

    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process when a write passes the limit. When it is ignored,
    // the write fails with an error code instead, which is what a full disk does.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // The list has 19 bytes, so the limit is 22. The new line "Lumorixwort" needs 12 bytes and
    // only "Lum" would fit behind the list. Only the soft limit is lowered, because without
    // privileges a lowered hard limit could not be raised again.
    limited.rlim_cur = rlim_t(before.size() + 3);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    SpellChecker checker(german, path);
    // This loads the dictionary and the list under the limit, which restricts writing but not
    // reading.
    QVERIFY(checker.isAvailable());
    const std::optional<QString> error = checker.addToPersonalList(QStringLiteral("Lumorixwort"));
    // The limit and the signal handler are put back before the result is looked at: a failing
    // check returns at once, and later tests would then run with the limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(error);
    QVERIFY2(error->contains(QStringLiteral("persönliche Wörterbuch")), qPrintable(*error));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Three bytes may have reached the file before the error, so they must have been removed
    // again.
    QCOMPARE(file.readAll(), before);
#else
    QSKIP("needs a file size limit");
#endif
}

// The dictionary and a long personal list load on a thread of their own: neither a memo nor a word added meanwhile
// waits for them, and the word is known once they are there.
void TestSpellChecking::loadingDoesNotWait()
{
    const QString path = m_dir->filePath(QStringLiteral("woerterbuch.txt"));
    // The list must be long enough for the load to be still running at the isLoading() checks
    // below.
    QVERIFY(writeLongWordList(path, 100000));
    QFile list(path);
    QVERIFY(list.open(QIODevice::Append));
    // A real word at the very end shows later that the list was read through to its last line.
    list.write("Talvorfall\n");
    list.close();

    SpellChecker checker(german, path);
    QSignalSpy loaded(&checker, &SpellChecker::loaded);
    checker.loadInBackground();
    MemoEdit memo;
    SpellHighlighter highlighter(&memo, checker);
    memo.setText(QStringLiteral("Das Huas und der Talvorfall"));
    QVERIFY(checker.isLoading());
    // Without a dictionary the highlighter cannot judge the text yet. It keeps the check open and
    // underlines nothing, instead of loading the dictionary itself.
    QVERIFY(highlighter.checksPending());
    QCOMPARE(underlined(memo), QStringList());
    QCOMPARE(checker.addToPersonalList(QStringLiteral("Frühwortlumorix")), std::nullopt);
    // Still loading after the addition: saving the word did not wait for the thread.
    QVERIFY(checker.isLoading());

    // Waiting runs the event loop, through which the end of the load reaches this thread.
    QVERIFY(loaded.wait(60000));
    QVERIFY(!checker.isLoading());
    // The checks left open are made up for from the event loop, so they may finish only after the
    // signal.
    QTRY_VERIFY(!highlighter.checksPending());
    QCOMPARE(underlined(memo), QStringList{"Huas"});
    // This word was added while the list was being read, so it must not be lost when the loaded
    // words take over.
    QVERIFY(checker.isCorrect(QStringLiteral("Frühwortlumorix")));
    QVERIFY(checker.isCorrect(QStringLiteral("Talvorfall")));
    QVERIFY(!checker.isCorrect(QStringLiteral("Huas")));
    QVERIFY(list.open(QIODevice::ReadOnly));
    // It also went to the file at once, behind the lines the thread was reading.
    QVERIFY(list.readAll().endsWith(QStringLiteral("Talvorfall\nFrühwortlumorix\n").toUtf8()));
}

// A window announces the load before its memos are filled and starts it once it is painted: until then nothing
// loads the dictionary on the spot, and a word typed meanwhile is checked once the dictionary is there.
void TestSpellChecking::announcedLoadLeavesTheCheckForLater()
{
    auto checker = germanChecker();
    QSignalSpy loaded(checker.get(), &SpellChecker::loaded);
    // From here on the checker counts as loading although no thread runs yet. That keeps the
    // highlighter from loading the dictionary on the spot.
    checker->loadLater();
    MemoEdit memo;
    SpellHighlighter highlighter(&memo, *checker);
    memo.setText(QStringLiteral("Das Huas"));
    // Setting the text leaves the cursor at the start, so this is typed in front and the memo
    // reads "Ein Gratne Das Huas". The last space ends the word, so it does not wait for the
    // cursor.
    QTest::keyClicks(&memo, QStringLiteral("Ein Gratne "));
    QCoreApplication::processEvents();
    QVERIFY(checker->isLoading());
    QVERIFY(highlighter.checksPending());
    QCOMPARE(loaded.size(), 0);
    QCOMPARE(underlined(memo), QStringList());

    checker->loadInBackground();
    QVERIFY(loaded.wait(60000));
    QTRY_VERIFY(!highlighter.checksPending());
    // Both words were held back and are underlined now, in the order of the text.
    QCOMPARE(underlined(memo), (QStringList{"Gratne", "Huas"}));
}

// Quitting must not wait for the dictionary: a checker destroyed while its thread loads leaves the thread to end on
// its own, which then touches nothing of the checker.
void TestSpellChecking::destroyedWhileLoading()
{
#ifdef Q_OS_LINUX
    const QString path = m_dir->filePath(QStringLiteral("woerterbuch.txt"));
    // Three times the words of the other loading test, so that the thread outlives the checker by
    // a clear margin.
    QVERIFY(writeLongWordList(path, 300000));
    const int threadsBefore = threadCount();
    {
        // The block ends the checker's life right after the thread has started, in the middle of
        // the load.
        SpellChecker checker(german, path, {medical});
        checker.loadInBackground();
        QCOMPARE(threadCount(), threadsBefore + 1);
    }
    QCOMPARE(threadCount(), threadsBefore + 1); // still loading: not waited for
    // The thread must also end by itself, or each checker destroyed early would leave one behind.
    // The limit is generous for slow machines.
    QTRY_COMPARE_WITH_TIMEOUT(threadCount(), threadsBefore, 120000);
    QCoreApplication::processEvents(); // the thread has posted nothing to the checker that is gone
#else
    QSKIP("counts the threads in /proc");
#endif
}

void TestSpellChecking::ignoreLastsForTheSession()
{
    auto checker = germanChecker();
    QSignalSpy changed(checker.get(), &SpellChecker::wordsChanged);
    QVERIFY(!checker->isCorrect(QStringLiteral("Lumorix")));
    checker->ignore(QStringLiteral("Lumorix"));
    QVERIFY(checker->isCorrect(QStringLiteral("Lumorix")));
    // One signal for one ignored word: memos refresh on it, so more would check them again for
    // nothing.
    QCOMPARE(changed.size(), 1);
    // A second checker on the same list does not know the word, and the next line shows that no
    // file was written.
    QVERIFY(!germanChecker()->isCorrect(QStringLiteral("Lumorix")));
    QVERIFY(!QFile::exists(checker->personalListPath()));
}

void TestSpellChecking::latin1Dictionary()
{
    SpellChecker checker(QStringLiteral(LUMORA_FIXTURES "/spell/latin1"), m_dir->filePath(QStringLiteral("w.txt")));
    QVERIFY(checker.isAvailable());
    QVERIFY(checker.isCorrect(QStringLiteral("Größe")));
    QVERIFY(checker.isCorrect(QStringLiteral("Maß")));
    QVERIFY(!checker.isCorrect(QStringLiteral("Grösse")));
    // The letter has no Latin-1 form, so the word cannot be put to this dictionary as it is. It
    // must count as wrong and not pass through a lossy conversion.
    QVERIFY(!checker.isCorrect(QStringLiteral("Ma\u0142"))); // no Latin-1 form
    // Suggestions come back in the dictionary's encoding and have to be converted, or the umlaut
    // would be garbled.
    QVERIFY(checker.suggestions(QStringLiteral("Grösse")).contains(QStringLiteral("Größe")));
}

// Hunspell takes 8-bit paths; on Windows the folder's name must not be bound to the ANSI code page.
void TestSpellChecking::dictionaryInFolderWithUmlauts()
{
    // "Ł" and "ź" are not in Latin-1, so an 8-bit path in that encoding could not name this
    // folder.
    const QString folder = m_dir->filePath(QStringLiteral("Wörterbücher für Łódź"));
    QVERIFY(QDir().mkpath(folder));
    for (const char* extension : {".aff", ".dic"}) {
        QVERIFY(QFile::copy(QStringLiteral(LUMORA_FIXTURES "/spell/latin1") + extension,
                            folder + QStringLiteral("/latin1") + extension));
    }
    SpellChecker checker(folder + QStringLiteral("/latin1"), m_dir->filePath(QStringLiteral("w.txt")));
    QVERIFY(checker.isAvailable());
    QVERIFY(checker.isCorrect(QStringLiteral("Größe")));
    QVERIFY(!checker.isCorrect(QStringLiteral("Grösse")));
}

void TestSpellChecking::noDictionary()
{
    SpellChecker checker(m_dir->filePath(QStringLiteral("nirgends/de_DE")), m_dir->filePath(QStringLiteral("w.txt")));
    QVERIFY(!checker.isAvailable());
    // Without a dictionary every word counts as right. A memo then shows no underlines, instead of
    // underlining the whole text.
    QVERIFY(checker.isCorrect(QStringLiteral("Huas")));
    QVERIFY(checker.suggestions(QStringLiteral("Huas")).isEmpty());
}

void TestSpellChecking::supplement_data()
{
    QTest::addColumn<QString>("dictionary");
    QTest::addColumn<QString>("supplement");

    QTest::newRow("Latin-1 terms, Latin-1 dictionary") << "latin1"
                                                       << "medizin-latin1.dic";
    QTest::newRow("Latin-1 terms, UTF-8 dictionary") << "utf8"
                                                     << "medizin-latin1.dic";
    QTest::newRow("UTF-8 terms, Latin-1 dictionary") << "latin1"
                                                     << "medizin-utf8.dic";
    QTest::newRow("UTF-8 terms, UTF-8 dictionary") << "utf8"
                                                   << "medizin-utf8.dic";
}

// A supplement is read with the dictionary's affix rules, whatever encoding each of them is written in: its words,
// their forms and the dictionary's own words are known, and it offers its words as suggestions.
void TestSpellChecking::supplement()
{
    QFETCH(QString, dictionary);
    QFETCH(QString, supplement);
    SpellChecker checker(QStringLiteral(LUMORA_FIXTURES "/spell/") + dictionary, m_dir->filePath("w.txt"),
                         {QStringLiteral(LUMORA_FIXTURES "/spell/") + supplement});
    QVERIFY(checker.isAvailable());
    // "Hämatome" and "Ödeme" are forms made by the affix rules, and "Größe" is the dictionary's
    // own word. The umlauts fail if either file is read in the wrong encoding.
    for (const char* word : {"Größe", "Hämatom", "Hämatome", "Ödem", "Ödeme"}) {
        QVERIFY2(checker.isCorrect(QString::fromUtf8(word)), word);
    }
    // The rules apply only as the term's flags allow, so not every ending is accepted.
    QVERIFY(!checker.isCorrect(QStringLiteral("Hämatomen")));
    QVERIFY(checker.suggestions(QStringLiteral("Hämatomm")).contains(QStringLiteral("Hämatom")));

    // A supplement that does not exist is passed over and the dictionary still works. That
    // "Hämatom" is unknown here shows that it came from the supplement above.
    SpellChecker without(QStringLiteral(LUMORA_FIXTURES "/spell/") + dictionary, m_dir->filePath("w.txt"),
                         {m_dir->filePath(QStringLiteral("nirgends.dic"))});
    QVERIFY(without.isCorrect(QStringLiteral("Größe")));
    QVERIFY(!without.isCorrect(QStringLiteral("Hämatom")));
}

// A discharge letter and the inquiry about its coding, 560 words of medical German with nine typing errors: with
// the larger German dictionary, the medical terms and the domain's words exactly the typing errors are underlined,
// and the right word is the first suggestion for each.
void TestSpellChecking::medicalDischargeLetter()
{
    if (!QFile::exists(frami + QStringLiteral(".dic")) || !QFile::exists(medical)) {
        QSKIP("the larger German dictionary or the medical terms (hunspell-de-de-frami, hunspell-de-med) are missing");
    }
    QFile file(QStringLiteral(LUMORA_FIXTURES "/spell/entlassbrief.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    SpellChecker checker(frami, m_dir->filePath(QStringLiteral("w.txt")), {medical});
    MemoEdit memo;
    SpellHighlighter highlighter(&memo, checker);
    memo.setPlainText(text);
    // A text of this length is checked within the call, so the underlines can be read without
    // running the event loop.
    QVERIFY(!highlighter.checksPending());

    // These stand in the order they appear in the letter, because the underlined words are
    // compared as an ordered list.
    const QList<std::pair<QString, QString>> typingErrors = {
        {"Antikoagulaiton", "Antikoagulation"},
        {"Aufnahem", "Aufnahme"},
        {"Hämoglbin", "Hämoglobin"},
        {"Thrombozten", "Thrombozyten"},
        {"Vorhofflimmren", "Vorhofflimmern"},
        {"Entlasung", "Entlassung"},
        {"Kodeirung", "Kodierung"},
        {"Nebendiagnsoe", "Nebendiagnose"},
        {"notwenig", "notwendig"},
    };
    QStringList expected;
    for (const auto& [wrong, right] : typingErrors) {
        expected << wrong;
        const QStringList suggestions = checker.suggestions(wrong);
        // value(0) gives an empty string when there are no suggestions, so the check fails with a
        // message and does not read past the list.
        QVERIFY2(suggestions.value(0) == right, qPrintable(wrong + QStringLiteral(": ") + suggestions.join(',')));
    }
    QCOMPARE(underlined(memo), expected);
    // This guards the letter itself: the comparison above proves these terms are accepted only as
    // long as they really occur in the text.
    for (const char* word : {"Antikoagulation", "Hypertonie", "arterielle", "Tamponade", "Blutungsneigung",
                             "hypertensive", "mmHg", "INR-Wert", "stillbarem", "Erlösdifferenz", "Entlassbrief"}) {
        QVERIFY2(text.contains(QString::fromUtf8(word)), word);
    }
    qInfo("%lld words checked, %lld underlined", static_cast<long long>(wordsToCheck(text, 0, text.size()).size()),
          static_cast<long long>(underlined(memo).size()));
}

void TestSpellChecking::underlinesOnlyMisspeltWords()
{
    auto checker = germanChecker();
    MemoEdit memo;
    SpellHighlighter highlighter(&memo, *checker);
    memo.setText(QStringLiteral("Das Haus ist schön.\r\nDas Huas ist kelin, bzw. sehr klein."));
    QCOMPARE(underlined(memo), (QStringList{"Huas", "kelin"}));
    // Paragraphs count from 0, so this is the second line, whose first underline is the one for
    // "Huas".
    const auto formats = memo.document()->findBlockByNumber(1).layout()->formats();
    QCOMPARE(formats.first().format.underlineColor(), QColor(Qt::red));
    // The underlines are no part of the text.
    QCOMPARE(memo.text(), QStringLiteral("Das Haus ist schön.\r\nDas Huas ist kelin, bzw. sehr klein."));
}

void TestSpellChecking::domainWordsNotUnderlined()
{
    auto checker = germanChecker();
    MemoEdit memo;
    SpellHighlighter highlighter(&memo, *checker);
    memo.setText(QStringLiteral("Die Hauptdiagnose und jede Nebendiagnose werden nach ICD kodiert, die Prozeduren "
                                "nach OPS; abgerechnet wird über DRG, ZE oder PEPP im Pexal System, gefragt ist das "
                                "Talvor."));
    QCOMPARE(underlined(memo), QStringList());
}

void TestSpellChecking::memoWithoutDictionary()
{
    SpellChecker checker(m_dir->filePath(QStringLiteral("nirgends")), m_dir->filePath(QStringLiteral("w.txt")));
    MemoEdit memo;
    SpellHighlighter highlighter(&memo, checker);
    memo.setText(QStringLiteral("Das Huas ist kelin."));
    QTest::keyClicks(&memo, QStringLiteral(" Nohc mehr"));
    // The typed text stands in front because setting the text leaves the cursor at the start.
    QCOMPARE(memo.text(), QStringLiteral(" Nohc mehrDas Huas ist kelin."));
    QCOMPARE(underlined(memo), QStringList());
}

void TestSpellChecking::editsRecheckLikeAFreshHighlighter_data()
{
    QTest::addColumn<int>("words");
    // Up to this size everything is checked within the call. The larger row leaves most of the
    // text to the slices.
    QTest::newRow("checked at once") << 400;
    QTest::newRow("edited while the slices check it") << 12000;
}

// Whatever the edits, the underlines kept from before and moved along equal those of checking the text anew; also
// when the edits come while most of the memo still waits for its check.
void TestSpellChecking::editsRecheckLikeAFreshHighlighter()
{
    QFETCH(int, words);
    auto checker = germanChecker();
    // Right and wrong words are mixed with what the scanner treats specially: hyphens, an
    // abbreviation, a bare comma, digits and an address.
    const QStringList pool = {"Haus",     "Huas", "klein",  "kelin",  "Straße", "Strase", "und",     "E-Mail",
                              "ICD-Kode", "bzw.", "Garten", "Gratne", ",",      "12",     "www.x.de"};
    QString text;
    QRandomGenerator generator(4711); // the same edits on every run, so that a failure can be looked into
    auto* random = &generator;
    for (int i = 0; i < words; ++i) {
        text += pool.at(random->bounded(pool.size()));
        // About one separator in twelve starts a new paragraph, so edits also fall across
        // paragraph borders.
        text += random->bounded(12) == 0 ? "\n" : " ";
    }
    MemoEdit memo;
    SpellHighlighter highlighter(&memo, *checker);
    memo.setPlainText(text);
    // Only the larger row may have checks pending here; otherwise the two rows would not test
    // different paths.
    QCOMPARE(highlighter.checksPending(), words > 400);
    QTextCursor cursor(memo.document());
    // Each insert changes words in its own way: letters lengthen them, a space or line break
    // splits them, a hyphen joins parts and a period changes the flag of the word before it.
    const QStringList inserts = {"x", " ", "\n", "Huas ", "-", "ü", "."};
    for (int step = 0; step < 300; ++step) {
        // The count includes the separator that ends the last paragraph, so the last cursor
        // position is one less.
        const int length = memo.document()->characterCount() - 1;
        cursor.setPosition(random->bounded(length + 1));
        if (random->bounded(2) == 0 && length > 0) {
            // One to five characters are removed, cut off at the end of the text: with length 10,
            // position 8 and a draw of 5 only two go. A selection that includes a line break joins
            // two paragraphs.
            cursor.setPosition(qMin(length, cursor.position() + random->bounded(1, 6)), QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        } else {
            cursor.insertText(inserts.at(random->bounded(inserts.size())));
        }
        // This happens six times in the 300 steps, so slices and edits overlap without the check
        // finishing first.
        if (step % 50 == 0) {
            QCoreApplication::processEvents(); // a slice now and then
        }
    }
    MemoEdit fresh;
    SpellHighlighter freshHighlighter(&fresh, *checker);
    fresh.setPlainText(memo.toPlainText());
    // Both must be done before they are compared, because the fresh memo also checks a large text
    // in slices.
    QTRY_VERIFY(!highlighter.checksPending() && !freshHighlighter.checksPending());
    QCOMPARE(underlineRanges(memo), underlineRanges(fresh));
}

// Opening a memo of hundreds of kilobytes checks its beginning at once and the rest in slices from a timer; the
// paragraph being typed in is checked at once wherever it lies.
void TestSpellChecking::bigMemoCheckedInSlices()
{
    auto checker = germanChecker();
    // The dictionary is loaded here, so that what is pending later is due to the size of the text
    // and not to loading.
    QVERIFY(checker->isAvailable());
    QString text;
    for (int i = 0; i < 4000; ++i) {
        // Each line has four errors: "Huas", "kelin", "Gratne" and "gorß". With 40 characters a
        // line the text has about 160,000.
        text += QStringLiteral("Das Huas ist kelin und der Gratne gorß.\n");
    }
    text += QStringLiteral("Ende");
    MemoEdit memo;
    SpellHighlighter highlighter(&memo, *checker);
    memo.setText(text);
    const QTextDocument* document = memo.document();
    const int blocks = document->blockCount();
    const auto underlinesIn = [&](int blockNumber) {
        return int(document->findBlockByNumber(blockNumber).layout()->formats().size());
    };
    QVERIFY(highlighter.checksPending());
    QCOMPARE(underlinesIn(0), 4);
    // The last block is "Ende", so the one before it is the last line with errors. It has no
    // underlines yet, as the check has not come that far.
    QCOMPARE(underlinesIn(blocks - 2), 0);

    QTextCursor cursor(document->findBlockByNumber(blocks - 1));
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertText(QStringLiteral(" Huas ist gut"));
    // The edited paragraph is checked within the call, ahead of the thousands of lines before it.
    QCOMPARE(underlinesIn(blocks - 1), 1);
    // The early check of one paragraph must not end the slices for the rest.
    QVERIFY(highlighter.checksPending());

    // The spy starts after the insertion, so it counts only what the slices cause.
    QSignalSpy textChanged(&memo, &QPlainTextEdit::textChanged);
    QTRY_VERIFY_WITH_TIMEOUT(!highlighter.checksPending(), 60000);
    // The last block is left out because it holds the single error typed above.
    for (int block = 0; block < blocks - 1; ++block) {
        QCOMPARE(underlinesIn(block), 4);
    }
    QCOMPARE(textChanged.size(), 0); // the slices are no edit
}

// The paragraph with the cursor keeps its layout between two blinks when it is long, and lets it go when the cursor
// leaves it.
void TestSpellChecking::cursorParagraphKeepsItsLayout()
{
    MemoEdit memo;
    // There is no highlighter here: keeping the layout is the memo's own doing.
    memo.setText(QString(200000, QLatin1Char('x')) + QStringLiteral("\r\nkurz"));
    const QTextBlock longBlock = memo.document()->firstBlock();
    const QTextBlock shortBlock = longBlock.next();
    QTextCursor cursor(shortBlock);
    memo.setTextCursor(cursor);
    QVERIFY(!longBlock.layout()->cacheEnabled());
    // The cursor is in this paragraph, but it is short, and keeping its layout is not worth the
    // memory.
    QVERIFY(!shortBlock.layout()->cacheEnabled());
    cursor.setPosition(100);
    memo.setTextCursor(cursor);
    QVERIFY(longBlock.layout()->cacheEnabled());
    memo.moveCursor(QTextCursor::End);
    // The layout of 200,000 characters takes memory, so it is given up as soon as the cursor is
    // elsewhere.
    QVERIFY(!longBlock.layout()->cacheEnabled());
    QVERIFY(!shortBlock.layout()->cacheEnabled());
    QCOMPARE(memo.text(), QString(200000, QLatin1Char('x')) + QStringLiteral("\r\nkurz"));
}

void TestSpellChecking::wordBeingTypedWaits()
{
    auto checker = germanChecker();
    QWidget window;
    auto* memo = new MemoEdit(&window);
    auto* other = new MemoEdit(&window);
    other->move(0, 200);
    // Declared after the window, so it is destroyed first, while its memo still exists.
    SpellHighlighter highlighter(memo, *checker);
    window.show();
    // A widget gets the keyboard focus only in the active window, and whether a word waits depends
    // on the focus.
    QApplication::setActiveWindow(&window);
    memo->setFocus();
    QTRY_VERIFY(memo->hasFocus());

    QTest::keyClicks(memo, QStringLiteral("Das Huas"));
    QCOMPARE(underlined(*memo), QStringList()); // still typing it
    // The space ends the word, so "Huas" is judged although the cursor is still close behind it.
    QTest::keyClicks(memo, QStringLiteral(" ist"));
    QCOMPARE(underlined(*memo), QStringList{"Huas"});
    QTest::keyClicks(memo, QStringLiteral(" kelin"));
    QCOMPARE(underlined(*memo), QStringList{"Huas"});
    QTest::keyClick(memo, Qt::Key_Home); // the cursor leaves the word
    QCOMPARE(underlined(*memo), (QStringList{"Huas", "kelin"}));

    QTest::keyClick(memo, Qt::Key_End);
    QTest::keyClicks(memo, QStringLiteral(" Gartne"));
    other->setFocus(); // leaving the memo
    // No key ends "Gartne": losing the focus alone has to release it.
    QTRY_COMPARE(underlined(*memo), (QStringList{"Huas", "kelin", "Gartne"}));
}

// New and Open empty a memo while the word being typed may still wait. The document sets its cursors aside while it
// clears itself and takes them back afterwards: the highlighter must not let go of its own cursor in between, or
// the document goes on writing to it once it is freed (valgrind shows that, see tst_spellchecking_memcheck).
void TestSpellChecking::textReplacedWhileAWordWaits()
{
    auto checker = germanChecker();
    QWidget window;
    auto* memo = new MemoEdit(&window);
    // Nothing here holds the highlighter, because the document owns it and deletes it together
    // with the memo.
    new SpellHighlighter(memo, *checker); // the document's child, as in the window
    window.show();
    QApplication::setActiveWindow(&window);
    memo->setFocus();
    QTRY_VERIFY(memo->hasFocus());

    // Each round clears the text while "Huas" is still waiting, and then types into the same
    // document, which would use a cursor that had been let go.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClicks(memo, QStringLiteral("Das Huas"));
        memo->setText(QString()); // as New does: the document clears itself
        QTest::keyClicks(memo, QStringLiteral("Ein Gartne ist kelin"));
    }
    QCOMPARE(memo->toPlainText(), QStringLiteral("Ein Gartne ist kelin"));
    // "kelin" is still being typed until the cursor moves away, so it would be missing from the
    // underlines.
    QTest::keyClick(memo, Qt::Key_Home);
    QCOMPARE(underlined(*memo), (QStringList{"Gartne", "kelin"}));
    // Deletes the document and its highlighter while the checker still lives.
    delete memo;
}

void TestSpellChecking::switchingOffRemovesUnderlines()
{
    auto checker = germanChecker();
    MemoEdit memo;
    SpellHighlighter highlighter(&memo, *checker);
    memo.setText(QStringLiteral("Das Huas"));
    QSignalSpy textChanged(&memo, &QPlainTextEdit::textChanged);
    highlighter.setActive(false);
    QCOMPARE(underlined(memo), QStringList());
    highlighter.setActive(true);
    QCOMPARE(underlined(memo), QStringList{"Huas"});
    checker->ignore(QStringLiteral("Huas"));
    // Nothing connects the checker's signal to the highlighter in this test, so the memo has to be
    // told to check its text again.
    highlighter.refresh();
    QCOMPARE(underlined(memo), QStringList());
    // None of this is an edit of the memo.
    QCoreApplication::processEvents();
    // Underlines that counted as edits would mark a document as changed that the user has only
    // looked at.
    QCOMPARE(textChanged.size(), 0);
    QVERIFY(!memo.document()->isModified());
}

namespace {

// Opens the memo's context menu over the character at position and returns it.
QMenu* openContextMenu(MemoEdit& memo, int position)
{
    QTextCursor cursor(memo.document());
    cursor.setPosition(position);
    // The rectangle is in the viewport's coordinates, so the event goes to the viewport and not to
    // the memo around it.
    const QPoint pos = memo.cursorRect(cursor).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, memo.viewport()->mapToGlobal(pos));
    QApplication::sendEvent(memo.viewport(), &event);
    // The menu is open without blocking, as the event has already returned. The result is null
    // when no menu came up, which the callers check.
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

QStringList captions(const QMenu& menu, int count)
{
    QStringList texts;
    for (QAction* action : menu.actions().mid(0, count)) {
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return texts;
}

} // namespace

void TestSpellChecking::contextMenuSuggestions()
{
    auto checker = germanChecker();
    MemoEdit memo;
    SpellHighlighter highlighter(&memo, *checker);
    // The connection adds the spelling actions just before the menu is shown, at the position that
    // was clicked.
    connect(&memo, &MemoEdit::contextMenuAboutToShow, &memo,
            [&](QMenu* menu, const QPoint& pos) { addSpellingActions(menu, &memo, pos, *checker, {}); });
    memo.setText(QStringLiteral("Die Hauptdiagonse ist klar."));
    memo.show();

    // Position 8 is the "t" in "Hauptdiagonse", well inside the word.
    QMenu* menu = openContextMenu(memo, 8);
    QVERIFY(menu);
    const QList<QAction*> actions = menu->actions();
    // The spelling actions come before the first separator and the editor's standard ones after
    // it. Without a separator this is the number of actions.
    const int separator = int(
        std::find_if(actions.begin(), actions.end(), [](QAction* a) { return a->isSeparator(); }) - actions.begin());
    // Before the separator stand one to five suggestions and the two fixed actions, so its index
    // lies between 3 and 7.
    QVERIFY(separator >= 3 && separator <= 7);
    // With three suggestions the separator has index 5: six captions are taken and the first three
    // dropped, which leaves the two fixed actions and the separator.
    QCOMPARE(captions(*menu, separator + 1).mid(separator - 2),
             (QStringList{"Ignorieren", "Zum Wörterbuch hinzufügen", "-"}));
    QAction* right = nullptr;
    for (QAction* action : actions.mid(0, separator - 2)) {
        if (action->text() == QStringLiteral("Hauptdiagnose")) {
            right = action;
        }
    }
    QVERIFY2(right, qPrintable(captions(*menu, separator).join('|')));
    right->trigger();
    menu->close();
    QCOMPARE(memo.text(), QStringLiteral("Die Hauptdiagnose ist klar."));
    QCOMPARE(underlined(memo), QStringList());
    // One undo takes back the whole replacement, so it has to be a single step and not a removal
    // followed by an insertion.
    memo.undo();
    QCOMPARE(memo.text(), QStringLiteral("Die Hauptdiagonse ist klar."));
}

void TestSpellChecking::contextMenuAddToDictionary()
{
    auto checker = germanChecker();
    MemoEdit memo;
    MemoEdit second;
    SpellHighlighter highlighter(&memo, *checker);
    SpellHighlighter secondHighlighter(&second, *checker);
    // Both memos share one checker, so a word added from the menu of one has to be checked again
    // in the other as well.
    connect(checker.get(), &SpellChecker::wordsChanged, &memo, [&] {
        highlighter.refresh();
        secondHighlighter.refresh();
    });
    connect(&memo, &MemoEdit::contextMenuAboutToShow, &memo,
            [&](QMenu* menu, const QPoint& pos) { addSpellingActions(menu, &memo, pos, *checker, {}); });
    memo.setText(QStringLiteral("Klinikum Lumorixhausen"));
    second.setText(QStringLiteral("Lumorixhausen und Huas"));
    memo.show();

    // Position 12 lies inside "Lumorixhausen", which starts at 9.
    QMenu* menu = openContextMenu(memo, 12);
    QVERIFY(menu);
    QAction* add = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text() == QStringLiteral("Zum Wörterbuch hinzufügen")) {
            add = action;
        }
    }
    QVERIFY(add);
    add->trigger();
    menu->close();
    QCOMPARE(underlined(memo), QStringList());
    // The word is gone from the second memo too, while the real error in it stays underlined.
    QCOMPARE(underlined(second), QStringList{"Huas"});
    // A new checker on the same file knows the word, so the menu saved it and did not merely
    // ignore it.
    QVERIFY(germanChecker()->isCorrect(QStringLiteral("Lumorixhausen")));
}

void TestSpellChecking::contextMenuOverKnownWord()
{
    auto checker = germanChecker();
    MemoEdit memo;
    connect(&memo, &MemoEdit::contextMenuAboutToShow, &memo,
            [&](QMenu* menu, const QPoint& pos) { addSpellingActions(menu, &memo, pos, *checker, {}); });
    memo.setText(QStringLiteral("Das Haus"));
    memo.show();
    // The standard menu belongs to the caller, so the pointer frees it. Its size is the measure
    // for a menu without spelling actions.
    const std::unique_ptr<QMenu> standardMenu(memo.createStandardContextMenu());
    const int standard = standardMenu->actions().size();
    QMenu* menu = openContextMenu(memo, 5);
    QVERIFY(menu);
    // Over a correct word nothing is added, not even a separator.
    QCOMPARE(menu->actions().size(), standard);
    menu->close();
}

// Provides main() with an application object, which the widgets need. The include after it brings
// in the meta-object code for the class, as it is declared in a source file and not in a header.
QTEST_MAIN(TestSpellChecking)
#include "tst_spellchecking.moc"
