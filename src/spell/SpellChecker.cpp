#include "spell/SpellChecker.h"

#include "file/DiskSync.h"
#include "spell/DictionaryLocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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

QStringList wordLines(const QByteArray& data)
{
    QStringList words;
    for (const QString& line : QString::fromUtf8(data).split(QLatin1Char('\n'))) {
        const QString word = line.trimmed();
        if (!word.isEmpty() && !word.startsWith(QLatin1Char('#'))) {
            words << word;
        }
    }
    return words;
}

// Hunspell does not look at words of this length; neither does the highlighter wait for it to say so.
constexpr qsizetype longestWord = 100;

} // namespace

SpellChecker::SpellChecker(const QString& dictionaryBase, const QString& personalList, QObject* parent)
    : QObject(parent), m_dictionaryBase(dictionaryBase), m_personalListPath(personalList)
{
}

SpellChecker::~SpellChecker() = default;

namespace {

// Reading the dictionary's files is all the loading that takes time; it needs nothing of the program.
std::unique_ptr<Hunspell> openDictionary(const QString& base)
{
    const QString aff = base + QLatin1String(".aff");
    const QString dic = base + QLatin1String(".dic");
    if (!QFileInfo(aff).isFile() || !QFileInfo(dic).isFile()) {
        return nullptr;
    }
    return std::make_unique<Hunspell>(hunspellFileName(aff).constData(), hunspellFileName(dic).constData());
}

} // namespace

void SpellChecker::loadInBackground()
{
    if (!m_loaded && !m_loading.valid()) {
        m_loading = std::async(std::launch::async, openDictionary, m_dictionaryBase);
    }
}

void SpellChecker::load()
{
    if (m_loaded) {
        return;
    }
    m_loaded = true;
    std::unique_ptr<Hunspell> hunspell = m_loading.valid() ? m_loading.get() : openDictionary(m_dictionaryBase);
    if (!hunspell) {
        return;
    }
    QString encoding = QString::fromStdString(hunspell->get_dict_encoding()).toUpper();
    encoding.remove(QLatin1Char('-')).remove(QLatin1Char('_'));
    if (encoding == QLatin1String("UTF8")) {
        m_encoding = Encoding::Utf8;
    } else if (encoding == QLatin1String("ISO88591")) {
        m_encoding = Encoding::Latin1;
    } else if (encoding == QLatin1String("ISO885915")) {
        m_encoding = Encoding::Latin9;
    } else {
        return; // a dictionary in an encoding we cannot speak would only underline every umlaut
    }
    m_hunspell = std::move(hunspell);

    QFile domain(QStringLiteral(":/src/spell/resources/fachwoerter.txt"));
    if (domain.open(QIODevice::ReadOnly)) {
        for (const QString& word : wordLines(domain.readAll())) {
            learn(word);
        }
    }
    for (const QString& word : readPersonalList()) {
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
    const std::optional<std::string> encoded = encode(word);
    return encoded && m_hunspell->spell(*encoded);
}

QStringList SpellChecker::suggestions(const QString& word, int max)
{
    QStringList result;
    if (!isAvailable() || word.size() > longestWord) {
        return result;
    }
    const std::optional<std::string> encoded = encode(word);
    if (!encoded) {
        return result;
    }
    for (const std::string& suggestion : m_hunspell->suggest(*encoded)) {
        const QString decoded = decode(suggestion);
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
    if (const std::optional<std::string> encoded = encode(word)) {
        m_hunspell->add(*encoded);
    }
}

void SpellChecker::ignore(const QString& word)
{
    if (!isAvailable() || word.isEmpty()) {
        return;
    }
    learn(word);
    // A word that became known makes no other word wrong, so only the faults need looking at again.
    m_cache.removeIf([](const auto& entry) { return !entry.value(); });
    ++m_generation;
    emit wordsChanged();
}

std::optional<QString> SpellChecker::addToPersonalList(const QString& word)
{
    ignore(word);
    QStringList words = readPersonalList();
    if (words.contains(word)) {
        return std::nullopt;
    }
    words << word;

    const QString failure = QStringLiteral("Das Wort konnte nicht in das persönliche Wörterbuch %1 geschrieben "
                                           "werden:\n%2");
    if (!QDir().mkpath(QFileInfo(m_personalListPath).absolutePath())) {
        return failure.arg(m_personalListPath, QStringLiteral("Der Ordner kann nicht angelegt werden."));
    }
    QSaveFile file(m_personalListPath);
    if (!file.open(QIODevice::WriteOnly)) {
        return failure.arg(m_personalListPath, file.errorString());
    }
    const QByteArray data = (words.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    if (file.write(data) != data.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return failure.arg(m_personalListPath, error);
    }
    if (const std::optional<QString> error = commitSaveFile(file)) {
        return failure.arg(m_personalListPath, *error);
    }
    return std::nullopt;
}

QStringList SpellChecker::readPersonalList() const
{
    QFile file(m_personalListPath);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return wordLines(file.readAll());
}

std::optional<std::string> SpellChecker::encode(const QString& word) const
{
    if (m_encoding == Encoding::Utf8) {
        return word.toStdString();
    }
    std::string bytes;
    bytes.reserve(word.size());
    for (const QChar c : word) {
        const char16_t u = c.unicode();
        unsigned char byte = 0;
        bool found = false;
        if (m_encoding == Encoding::Latin9) {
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

QString SpellChecker::decode(const std::string& bytes) const
{
    if (m_encoding == Encoding::Utf8) {
        return QString::fromStdString(bytes);
    }
    QString text = QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    if (m_encoding == Encoding::Latin9) {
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
