#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <future>
#include <memory>
#include <optional>
#include <string>

class Hunspell;

// German spell checking over a Hunspell dictionary, with the domain's own words (a list shipped with the program),
// the user's personal word list (a file, one word a line) and the words ignored for this session.
// Without a usable dictionary it finds no faults and offers nothing; nobody is told.
// The dictionary is loaded on first use, which takes a few hundred milliseconds; load() does it earlier, and
// loadInBackground() reads its files on a thread of its own, which the first use then waits for.
class SpellChecker : public QObject
{
    Q_OBJECT

public:
    // dictionaryBase: the dictionary's path without ".aff"/".dic". personalList: the personal word list's file.
    SpellChecker(const QString& dictionaryBase, const QString& personalList, QObject* parent = nullptr);
    ~SpellChecker() override;

    void load();
    void loadInBackground();
    bool isAvailable();

    // A word as the scanner finds it (no blanks). True when any of the word lists knows it, when a hyphenated word
    // is made only of known parts, and always when there is no dictionary.
    bool isCorrect(const QString& word);

    // Up to max replacements for a misspelt word, best first.
    QStringList suggestions(const QString& word, int max = 5);

    // Known until the program ends.
    void ignore(const QString& word);

    // Known from now on and written to the personal word list, which is read again first so that words another
    // running program added are kept. On a write error the word stays known for this session, the file stays as it
    // was, and the error is returned.
    std::optional<QString> addToPersonalList(const QString& word);

    QString dictionaryBase() const { return m_dictionaryBase; }
    QString personalListPath() const { return m_personalListPath; }

    // Counts the changes of the word lists, so that results kept elsewhere can tell that they are stale.
    int generation() const { return m_generation; }

signals:
    // A word became known: what was underlined may be right now.
    void wordsChanged();

private:
    bool lookUp(const QString& word);
    void learn(const QString& word);
    std::optional<std::string> encode(const QString& word) const;
    QString decode(const std::string& bytes) const;
    QStringList readPersonalList() const;

    QString m_dictionaryBase;
    QString m_personalListPath;
    bool m_loaded = false;
    std::future<std::unique_ptr<Hunspell>> m_loading;
    std::unique_ptr<Hunspell> m_hunspell;
    enum class Encoding { Utf8, Latin1, Latin9 } m_encoding = Encoding::Utf8;
    QSet<QString> m_known; // domain words, personal words and ignored words, as written
    QHash<QString, bool> m_cache;
    int m_generation = 0;
};
