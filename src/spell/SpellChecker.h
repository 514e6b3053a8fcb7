#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <optional>
#include <string>

class Hunspell;

// German spell checking over a Hunspell dictionary and the supplements loaded on top of it with its affix rules (the
// medical terms), with the domain's own words (a list shipped with the program), the user's personal word list (a
// file, one word a line) and the words ignored for this session.
// Without a usable dictionary it finds no faults and offers nothing; nobody is told.
// Loading takes from a few hundred milliseconds to seconds (with a personal list of millions of words). The first use
// loads it, or load() earlier. A window must not wait for it: loadInBackground() loads it on a thread of its own at
// low priority, and loadLater() says that such a load is to come before it starts. From then until the dictionary is
// there isLoading() says so, and whatever would need the dictionary leaves its work for later: loaded() says when.
// A checker destroyed while its thread loads does not wait for it: the thread ends on its own and throws its work
// away.
class SpellChecker : public QObject
{
    Q_OBJECT

public:
    // dictionaryBase: the dictionary's path without ".aff"/".dic". personalList: the personal word list's file.
    // supplements: further ".dic" files read with the dictionary's affix rules; one that is missing is left out.
    SpellChecker(const QString& dictionaryBase, const QString& personalList, const QStringList& supplements = {},
                 QObject* parent = nullptr);
    ~SpellChecker() override;

    // Loads the dictionary now, waiting for a load on the thread of its own if there is one.
    void load();
    void loadInBackground();
    // A load on the thread of its own is to come: until it is there, nothing loads the dictionary on the spot.
    void loadLater();
    // The dictionary is to come, and whatever needs it would wait for it.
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

    QString dictionaryBase() const { return m_sources.base; }
    QStringList supplements() const { return m_sources.supplements; }
    QString personalListPath() const { return m_sources.personalList; }

    // Counts the changes of the word lists, so that results kept elsewhere can tell that they are stale.
    int generation() const { return m_generation; }

    enum class Encoding { Utf8, Latin1, Latin9 };

signals:
    // A word became known: what was underlined may be right now.
    void wordsChanged();
    // The dictionary is there (or it is clear that there is none usable).
    void loaded();

private:
    // What loading reads; nothing of it needs the program, so that it may be read on a thread of its own.
    struct Sources
    {
        QString base;
        QStringList supplements;
        QString personalList;
        QStringList domainWords;
    };
    struct HunspellDeleter
    {
        void operator()(Hunspell* hunspell) const;
    };
    using HunspellPointer = std::unique_ptr<Hunspell, HunspellDeleter>;
    // What loading makes: the dictionary with its supplements and every word of the domain's list and the personal
    // list added.
    struct Loaded
    {
        HunspellPointer hunspell; // none without a usable dictionary
        Encoding encoding = Encoding::Utf8;
        QSet<QString> known;
    };
    struct LoadJob;
    static Loaded loadDictionary(const Sources& sources, const std::atomic_bool& cancel);
    void takeOver(Loaded dictionary);

    bool lookUp(const QString& word);
    void learn(const QString& word);

    enum class State { Unloaded, Announced, Loading, Loaded };

    Sources m_sources;
    State m_state = State::Unloaded;
    std::shared_ptr<LoadJob> m_job; // while the thread of its own loads
    HunspellPointer m_hunspell;
    Encoding m_encoding = Encoding::Utf8;
    QSet<QString> m_known; // domain words, personal words and ignored words, as written
    QHash<QString, bool> m_cache;
    int m_generation = 0;
};
