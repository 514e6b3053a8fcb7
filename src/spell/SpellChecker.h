#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <future>
#include <memory>
#include <optional>
#include <string>

class Hunspell;

// German spell checking over a Hunspell dictionary, with the domain's own words (a list shipped with the program),
// the user's personal word list (a file, one word a line) and the words ignored for this session.
// Without a usable dictionary it finds no faults and offers nothing; nobody is told.
// The dictionary is loaded with the domain's words and the personal word list on first use, which takes a few hundred
// milliseconds (and far longer for a personal list of millions of words); load() does it earlier, and
// loadInBackground() does it on a thread of its own, which the first use then waits for. While that thread works,
// isLoading() says so, so that a caller that must not wait (the window) can leave the checking for later: loaded()
// says when.
class SpellChecker : public QObject
{
    Q_OBJECT

public:
    // dictionaryBase: the dictionary's path without ".aff"/".dic". personalList: the personal word list's file.
    SpellChecker(const QString& dictionaryBase, const QString& personalList, QObject* parent = nullptr);
    ~SpellChecker() override;

    void load();
    void loadInBackground();
    // Loading on the thread of its own has not ended: whatever needs the dictionary would wait for it.
    bool isLoading() const;
    bool isAvailable();

    // A word as the scanner finds it (no blanks). True when any of the word lists knows it, when a hyphenated word
    // is made only of known parts, and always when there is no dictionary.
    bool isCorrect(const QString& word);

    // Up to max replacements for a misspelt word, best first.
    QStringList suggestions(const QString& word, int max = 5);

    // Known until the program ends. Does not wait for the dictionary: a word ignored while it loads is kept for it.
    void ignore(const QString& word);

    // Known from now on and appended to the personal word list (see PersonalWordList), unless it holds the word
    // already. On a write error the word stays known for this session, the file keeps what it had, and the error is
    // returned.
    std::optional<QString> addToPersonalList(const QString& word);

    QString dictionaryBase() const { return m_dictionaryBase; }
    QString personalListPath() const { return m_personalListPath; }

    // Counts the changes of the word lists, so that results kept elsewhere can tell that they are stale.
    int generation() const { return m_generation; }

    enum class Encoding { Utf8, Latin1, Latin9 };

signals:
    // A word became known: what was underlined may be right now.
    void wordsChanged();
    // The loading on the thread of its own has ended (with or without a usable dictionary).
    void loaded();

private:
    // What loading makes: the dictionary with every word of the domain's list and the personal list added. Nothing
    // of it needs the program, so that it may run on a thread of its own.
    struct Loaded
    {
        std::unique_ptr<Hunspell> hunspell; // none without a usable dictionary
        Encoding encoding = Encoding::Utf8;
        QSet<QString> known;
    };
    static Loaded loadDictionary(const QString& base, const QString& personalList, const std::atomic_bool& cancel);

    bool lookUp(const QString& word);
    void learn(const QString& word);

    QString m_dictionaryBase;
    QString m_personalListPath;
    bool m_loaded = false;
    std::atomic_bool m_cancelLoading = false; // the program ends before the loading does
    std::future<Loaded> m_loading;
    std::unique_ptr<Hunspell> m_hunspell;
    Encoding m_encoding = Encoding::Utf8;
    QSet<QString> m_known; // domain words, personal words and ignored words, as written
    QHash<QString, bool> m_cache;
    int m_generation = 0;
};
