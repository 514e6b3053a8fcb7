#include "spell/SpellChecker.h"

#include "spell/DictionaryLocation.h"
#include "spell/PersonalWordList.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryFile>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <hunspell.hxx>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#elif defined(Q_OS_LINUX)
#include <cerrno>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

// Where ISO 8859-15 differs from ISO 8859-1.
constexpr struct
{
    unsigned char byte;
    char16_t unicode;
} latin9Differences[] = {{0xA4, 0x20AC}, {0xA6, 0x0160}, {0xA8, 0x0161}, {0xB4, 0x017D},
                         {0xB8, 0x017E}, {0xBC, 0x0152}, {0xBD, 0x0153}, {0xBE, 0x0178}};

// Hunspell does not look at words of this length; neither does the highlighter wait for it to say so.
constexpr qsizetype longestWord = 100;

using Encoding = SpellChecker::Encoding;

std::optional<std::string> encode(const QString& word, Encoding encoding)
{
    if (encoding == Encoding::Utf8) {
        return word.toStdString();
    }
    std::string bytes;
    bytes.reserve(word.size());
    for (const QChar c : word) {
        const char16_t u = c.unicode();
        unsigned char byte = 0;
        bool found = false;
        if (encoding == Encoding::Latin9) {
            for (const auto& difference : latin9Differences) {
                if (difference.unicode == u) {
                    byte = difference.byte;
                    found = true;
                } else if (difference.byte == u) {
                    return std::nullopt; // the Latin-1 character that Latin-9 replaced
                }
            }
        }
        if (!found) {
            if (u > 0xFF) {
                return std::nullopt;
            }
            byte = static_cast<unsigned char>(u);
        }
        bytes.push_back(static_cast<char>(byte));
    }
    return bytes;
}

QString decode(const std::string& bytes, Encoding encoding)
{
    if (encoding == Encoding::Utf8) {
        return QString::fromStdString(bytes);
    }
    QString text = QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    if (encoding == Encoding::Latin9) {
        for (QChar& c : text) {
            for (const auto& difference : latin9Differences) {
                if (c.unicode() == difference.byte) {
                    c = QChar(difference.unicode);
                }
            }
        }
    }
    return text;
}

// Hunspell counts its UTF-8 dictionaries in a plain global, which two threads making or freeing one at the same time
// would corrupt; now that a detached loading thread may free one while another is made, all of them are made and
// freed under this lock.
std::mutex& hunspellLifetimes()
{
    static std::mutex mutex;
    return mutex;
}

// Whether bytes hold nothing but ASCII, and so read the same in every encoding a dictionary may have.
bool isAscii(const QByteArray& bytes)
{
    return std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Adds a supplement (a ".dic" file) to the dictionary, which reads it in the encoding of its affix file. The
// medical terms come in Latin-1, made for the Latin-1 German dictionaries; for a dictionary in another encoding they
// are handed over translated, through a copy, where a word that encoding cannot hold is left out. A supplement that
// is valid UTF-8 is read as UTF-8, any other as Latin-1.
void addSupplement(Hunspell& hunspell, const QString& path, Encoding encoding)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    const Encoding written = utf8.hasError() ? Encoding::Latin1 : Encoding::Utf8;
    if (written == encoding || isAscii(bytes)) {
        hunspell.add_dic(hunspellFileName(path).constData());
        return;
    }
    if (written == Encoding::Latin1) {
        text = QString::fromLatin1(bytes);
    }
    QByteArray translated;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (const std::optional<std::string> encoded = encode(line, encoding)) {
            translated.append(encoded->data(), qsizetype(encoded->size())).append('\n');
        }
    }
    QTemporaryFile copy;
    if (!copy.open() || copy.write(translated) != translated.size() || !copy.flush()) {
        return;
    }
    copy.close(); // for Hunspell to open it on Windows, too; the copy goes when `copy` does
    hunspell.add_dic(hunspellFileName(copy.fileName()).constData());
}

// The domain's own words, shipped with the program.
QStringList domainWords()
{
    QFile domain(QStringLiteral(":/src/spell/resources/fachwoerter.txt"));
    return domain.open(QIODevice::ReadOnly) ? PersonalWordList::wordsIn(domain.readAll()) : QStringList();
}

// The thread that loads the dictionary gives way to the window, which must come up and answer first. Linux gives
// each thread a nice value of its own (Qt's thread priorities change nothing there for ordinary threads).
void lowerThisThreadsPriority()
{
#ifdef Q_OS_WIN
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_LOWEST);
#elif defined(Q_OS_LINUX)
    const id_t thread = id_t(gettid());
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, thread);
    if (errno == 0) {
        setpriority(PRIO_PROCESS, thread, qMin(nice + 10, 19));
    }
#endif
}

} // namespace

void SpellChecker::HunspellDeleter::operator()(Hunspell* hunspell) const
{
    const std::lock_guard lock(hunspellLifetimes());
    delete hunspell;
}

// What a load on the thread of its own shares with its checker. The thread keeps it as long as it runs, so that a
// checker destroyed meanwhile leaves it nothing freed to touch.
struct SpellChecker::LoadJob
{
    std::mutex mutex;
    std::condition_variable finished;
    SpellChecker* checker = nullptr; // none once the checker is gone
    std::atomic_bool cancel = false;
    std::optional<Loaded> result;
};

SpellChecker::Loaded SpellChecker::loadDictionary(const Sources& sources, const std::atomic_bool& cancel)
{
    Loaded dictionary;
    const QString aff = sources.base + QLatin1String(".aff");
    const QString dic = sources.base + QLatin1String(".dic");
    if (!QFileInfo(aff).isFile() || !QFileInfo(dic).isFile()) {
        return dictionary;
    }
    QStringList words = sources.domainWords;
    words += PersonalWordList(sources.personalList).words();
    if (cancel) {
        return {};
    }
    HunspellPointer hunspell;
    {
        const std::lock_guard lock(hunspellLifetimes());
        hunspell.reset(new Hunspell(hunspellFileName(aff).constData(), hunspellFileName(dic).constData()));
    }
    QString encoding = QString::fromStdString(hunspell->get_dict_encoding()).toUpper();
    encoding.remove(QLatin1Char('-')).remove(QLatin1Char('_'));
    if (encoding == QLatin1String("UTF8")) {
        dictionary.encoding = Encoding::Utf8;
    } else if (encoding == QLatin1String("ISO88591")) {
        dictionary.encoding = Encoding::Latin1;
    } else if (encoding == QLatin1String("ISO885915")) {
        dictionary.encoding = Encoding::Latin9;
    } else {
        return dictionary; // a dictionary in an encoding we cannot speak would only underline every umlaut
    }
    for (const QString& supplement : sources.supplements) {
        if (cancel) {
            return {};
        }
        const std::lock_guard lock(hunspellLifetimes());
        addSupplement(*hunspell, supplement, dictionary.encoding);
    }

    dictionary.known.reserve(words.size());
    for (const QString& word : std::as_const(words)) {
        if (cancel) {
            return {};
        }
        dictionary.known.insert(word);
        // The dictionary then also takes the word's capitalised and upper-case forms and offers it as a suggestion.
        if (const std::optional<std::string> encoded = encode(word, dictionary.encoding)) {
            hunspell->add(*encoded);
        }
    }
    dictionary.hunspell = std::move(hunspell);
    return dictionary;
}

SpellChecker::SpellChecker(const QString& dictionaryBase, const QString& personalList, const QStringList& supplements,
                           QObject* parent)
    : QObject(parent), m_sources{dictionaryBase, supplements, personalList, {}}
{
}

SpellChecker::~SpellChecker()
{
    if (m_job) {
        const std::lock_guard lock(m_job->mutex);
        m_job->checker = nullptr;
        m_job->cancel = true;
    }
}

void SpellChecker::loadLater()
{
    if (m_state == State::Unloaded) {
        m_state = State::Announced;
    }
}

void SpellChecker::loadInBackground()
{
    if (m_state == State::Loading || m_state == State::Loaded) {
        return;
    }
    m_state = State::Loading;
    m_job = std::make_shared<LoadJob>();
    m_job->checker = this;
    Sources sources = m_sources;
    sources.domainWords = domainWords(); // a resource of the program, read while the program surely is there
    // Not joined: the program may end while the thread still reads, and must not wait for it then.
    std::thread([job = m_job, sources = std::move(sources)] {
        lowerThisThreadsPriority();
        Loaded dictionary = loadDictionary(sources, job->cancel);
        const std::lock_guard lock(job->mutex);
        if (!job->checker) {
            return;
        }
        job->result = std::move(dictionary);
        job->finished.notify_all();
        // Taken over on the checker's own thread; a checker destroyed before that never gets the call.
        QMetaObject::invokeMethod(job->checker, &SpellChecker::load, Qt::QueuedConnection);
    }).detach();
}

bool SpellChecker::isLoading() const
{
    return m_state == State::Announced || m_state == State::Loading;
}

void SpellChecker::load()
{
    switch (m_state) {
    case State::Loaded:
        return;
    case State::Loading: {
        std::unique_lock lock(m_job->mutex);
        m_job->finished.wait(lock, [this] { return m_job->result.has_value(); });
        Loaded dictionary = std::move(*m_job->result);
        m_job->result.reset();
        lock.unlock();
        m_job.reset();
        takeOver(std::move(dictionary));
        return;
    }
    case State::Unloaded:
    case State::Announced: {
        Sources sources = m_sources;
        sources.domainWords = domainWords();
        const std::atomic_bool notCancelled = false;
        takeOver(loadDictionary(sources, notCancelled));
        return;
    }
    }
}

void SpellChecker::takeOver(Loaded dictionary)
{
    m_state = State::Loaded;
    if (dictionary.hunspell) {
        m_hunspell = std::move(dictionary.hunspell);
        m_encoding = dictionary.encoding;
        // Words ignored or added while the dictionary loaded.
        const QSet<QString> meanwhile = std::exchange(m_known, std::move(dictionary.known));
        for (const QString& word : meanwhile) {
            learn(word);
        }
    }
    emit loaded();
}

bool SpellChecker::isAvailable()
{
    load();
    return m_hunspell != nullptr;
}

bool SpellChecker::isCorrect(const QString& word)
{
    if (!isAvailable() || word.size() > longestWord) {
        return true;
    }
    const auto cached = m_cache.constFind(word);
    if (cached != m_cache.constEnd()) {
        return *cached;
    }
    bool correct = lookUp(word);
    if (!correct && word.contains(QLatin1Char('-'))) {
        // "ICD-Kode": a compound of known parts is known, even when the dictionary lacks the whole.
        correct = true;
        for (const QString& part : word.split(QLatin1Char('-'), Qt::SkipEmptyParts)) {
            correct = correct && (part.size() < 2 || lookUp(part));
        }
    }
    m_cache.insert(word, correct);
    return correct;
}

bool SpellChecker::lookUp(const QString& word)
{
    if (m_known.contains(word)) {
        return true;
    }
    const std::optional<std::string> encoded = encode(word, m_encoding);
    return encoded && m_hunspell->spell(*encoded);
}

QStringList SpellChecker::suggestions(const QString& word, int max)
{
    QStringList result;
    if (!isAvailable() || word.size() > longestWord) {
        return result;
    }
    const std::optional<std::string> encoded = encode(word, m_encoding);
    if (!encoded) {
        return result;
    }
    for (const std::string& suggestion : m_hunspell->suggest(*encoded)) {
        const QString decoded = decode(suggestion, m_encoding);
        if (!decoded.isEmpty() && !result.contains(decoded)) {
            result << decoded;
        }
        if (result.size() >= max) {
            break;
        }
    }
    return result;
}

void SpellChecker::learn(const QString& word)
{
    m_known.insert(word);
    // The dictionary then also takes the word's capitalised and upper-case forms and offers it as a suggestion.
    if (const std::optional<std::string> encoded = encode(word, m_encoding)) {
        m_hunspell->add(*encoded);
    }
}

void SpellChecker::ignore(const QString& word)
{
    if (word.isEmpty()) {
        return;
    }
    if (isLoading()) {
        m_known.insert(word); // learnt when the dictionary is taken over
    } else if (isAvailable()) {
        learn(word);
        // A word that became known makes no other word wrong, so only the faults need looking at again.
        m_cache.removeIf([](const auto& entry) { return !entry.value(); });
    } else {
        return;
    }
    ++m_generation;
    emit wordsChanged();
}

std::optional<QString> SpellChecker::addToPersonalList(const QString& word)
{
    ignore(word);
    return PersonalWordList(m_sources.personalList).add(word);
}
