#include "spell/SpellChecker.h"

#include "spell/DictionaryLocation.h"

#include "spell/PersonalWordList.h"

#include <QFile>
#include <QFileInfo>

#include <string>
#include <vector>

#include <hunspell.hxx>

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

} // namespace

SpellChecker::Loaded SpellChecker::loadDictionary(const QString& base, const QString& personalList,
                                                  const std::atomic_bool& cancel)
{
    Loaded dictionary;
    const QString aff = base + QLatin1String(".aff");
    const QString dic = base + QLatin1String(".dic");
    if (!QFileInfo(aff).isFile() || !QFileInfo(dic).isFile()) {
        return dictionary;
    }
    auto hunspell = std::make_unique<Hunspell>(hunspellFileName(aff).constData(), hunspellFileName(dic).constData());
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

    QStringList words;
    QFile domain(QStringLiteral(":/src/spell/resources/fachwoerter.txt"));
    if (domain.open(QIODevice::ReadOnly)) {
        words = PersonalWordList::wordsIn(domain.readAll());
    }
    words += PersonalWordList(personalList).words();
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

SpellChecker::SpellChecker(const QString& dictionaryBase, const QString& personalList, QObject* parent)
    : QObject(parent), m_dictionaryBase(dictionaryBase), m_personalListPath(personalList)
{
}

SpellChecker::~SpellChecker()
{
    if (m_loading.valid()) {
        m_cancelLoading = true;
        m_loading.wait();
    }
}

void SpellChecker::loadInBackground()
{
    if (m_loaded || m_loading.valid()) {
        return;
    }
    m_loading = std::async(std::launch::async, [this, base = m_dictionaryBase, personal = m_personalListPath] {
        Loaded dictionary = loadDictionary(base, personal, m_cancelLoading);
        // Taken over on the checker's own thread, which waits for the result at most until this returns.
        QMetaObject::invokeMethod(
            this,
            [this] {
                load();
                emit loaded();
            },
            Qt::QueuedConnection);
        return dictionary;
    });
}

bool SpellChecker::isLoading() const
{
    return !m_loaded && m_loading.valid() && m_loading.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

void SpellChecker::load()
{
    if (m_loaded) {
        return;
    }
    m_loaded = true;
    const std::atomic_bool notCancelled = false;
    Loaded dictionary =
        m_loading.valid() ? m_loading.get() : loadDictionary(m_dictionaryBase, m_personalListPath, notCancelled);
    if (!dictionary.hunspell) {
        return;
    }
    m_hunspell = std::move(dictionary.hunspell);
    m_encoding = dictionary.encoding;
    // Words ignored or added while the dictionary loaded.
    const QSet<QString> meanwhile = std::exchange(m_known, std::move(dictionary.known));
    for (const QString& word : meanwhile) {
        learn(word);
    }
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
    return PersonalWordList(m_personalListPath).add(word);
}
