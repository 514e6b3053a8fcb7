#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The user's personal word list: a text file, one word a line, that the user may also keep with an editor of their
// own. Blank lines and lines that start with '#' are no words. The file is read as UTF-8 when it is valid UTF-8 (a
// byte order mark is allowed), as UTF-16 when it starts with a UTF-16 byte order mark, and as Latin-1 otherwise:
// lists written by older editors on Windows are in an 8-bit code page.
// A new word is appended to the bytes that are there, in the file's encoding and with its line ends, so that the
// user's comments, blank lines and letters stay as they were; the file is never written anew.
class PersonalWordList
{
public:
    explicit PersonalWordList(const QString& path);

    // The words of the file; a missing or unreadable file, or one that is no regular file, has none.
    QStringList words() const;
    // The words of a list's bytes, read as the file's.
    static QStringList wordsIn(const QByteArray& data);

    // Appends word as a line of its own unless the file holds it already, creating the file and its folder as needed.
    // On failure the file keeps the bytes it had, and the message for the user is returned.
    std::optional<QString> add(const QString& word) const;

private:
    QString m_path;
};
