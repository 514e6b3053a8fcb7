#include "spell/PersonalWordList.h"

#include "core/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

enum class Encoding { Utf8, Utf16LE, Utf16BE, Latin1 };

// The file's text without its byte order mark, and the encoding it is written in.
struct ListText
{
    Encoding encoding = Encoding::Utf8;
    QString text;
};

ListText decode(const QByteArray& data)
{
    if (data.startsWith("\xFF\xFE")) {
        return {Encoding::Utf16LE, QString(QStringDecoder(QStringDecoder::Utf16LE)(QByteArrayView(data).sliced(2)))};
    }
    if (data.startsWith("\xFE\xFF")) {
        return {Encoding::Utf16BE, QString(QStringDecoder(QStringDecoder::Utf16BE)(QByteArrayView(data).sliced(2)))};
    }
    QByteArrayView bytes(data);
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bytes = bytes.sliced(3);
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (!utf8.hasError()) {
        return {Encoding::Utf8, std::move(text)};
    }
    return {Encoding::Latin1, QString::fromLatin1(data)};
}

// The text in the file's encoding, or nothing when that encoding cannot hold one of its characters.
std::optional<QByteArray> encode(const QString& text, Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8:
        return text.toUtf8();
    case Encoding::Utf16LE:
        return QByteArray(QStringEncoder(QStringEncoder::Utf16LE)(text));
    case Encoding::Utf16BE:
        return QByteArray(QStringEncoder(QStringEncoder::Utf16BE)(text));
    case Encoding::Latin1:
        break;
    }
    for (const QChar c : text) {
        if (c.unicode() > 0xFF) {
            return std::nullopt;
        }
    }
    return text.toLatin1();
}

// The line end the file uses: that of its first line. A file of one line or none gets the program's own.
QString lineEndOf(const QString& text)
{
    const qsizetype newline = text.indexOf(QLatin1Char('\n'));
    if (newline > 0 && text.at(newline - 1) == QLatin1Char('\r')) {
        return QStringLiteral("\r\n");
    }
    if (newline < 0 && text.contains(QLatin1Char('\r'))) {
        return QStringLiteral("\r");
    }
    return QStringLiteral("\n");
}

QStringList wordsOf(QStringView text)
{
    QStringList words;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != QLatin1Char('\n') && text[i] != QLatin1Char('\r')) {
            continue;
        }
        const QStringView line = text.sliced(start, i - start).trimmed();
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#'))) {
            words << line.toString();
        }
        start = i + 1;
    }
    return words;
}

} // namespace

PersonalWordList::PersonalWordList(const QString& path) : m_path(path) {}

QStringList PersonalWordList::words() const
{
    // A pipe or a device would keep the reader waiting, or never end.
    if (!QFileInfo(m_path).isFile()) {
        return {};
    }
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return wordsIn(file.readAll());
}

QStringList PersonalWordList::wordsIn(const QByteArray& data)
{
    return wordsOf(decode(data).text);
}

std::optional<QString> PersonalWordList::add(const QString& word) const
{
    const auto failure = [this](const QString& reason) {
        return QStringLiteral("Das Wort konnte nicht in das persönliche Wörterbuch %1 geschrieben werden:\n%2")
            .arg(m_path, reason);
    };
    const QFileInfo info(m_path);
    if (!QDir().mkpath(info.absolutePath())) {
        return failure(QStringLiteral("Der Ordner kann nicht angelegt werden."));
    }
    if (info.exists() && !info.isFile()) {
        return failure(QStringLiteral("Es ist keine gewöhnliche Datei."));
    }
    // Read and appended through one handle: whatever another program appends meanwhile is kept, as the system adds
    // every write at the file's end. Unbuffered, so that a failed write leaves nothing waiting to be written later.
    QFile file(m_path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered) || !file.seek(0)) {
        return failure(file.errorString());
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return failure(file.errorString());
    }
    const ListText list = decode(data);
    // Appended after half a unit, the word would be read as other characters, and so would all that follows it.
    if ((list.encoding == Encoding::Utf16LE || list.encoding == Encoding::Utf16BE) && data.size() % 2 != 0) {
        return failure(QStringLiteral("Das Wörterbuch ist in UTF-16 geschrieben, endet aber mitten in einem Zeichen "
                                      "(die Datei hat eine ungerade Zahl von Bytes). Bitte das Ende der Datei in "
                                      "einem Texteditor prüfen."));
    }
    if (wordsOf(list.text).contains(word)) {
        return std::nullopt;
    }
    const QString lineEnd = lineEndOf(list.text);
    QString line = word + lineEnd;
    if (!list.text.isEmpty() && !list.text.endsWith(QLatin1Char('\n')) && !list.text.endsWith(QLatin1Char('\r'))) {
        line.prepend(lineEnd);
    }
    // The file stays in one encoding: a list in Latin-1 is not turned into a mix of two.
    const std::optional<QByteArray> bytes = encode(line, list.encoding);
    if (!bytes) {
        return failure(QStringLiteral("Das Wörterbuch ist in Latin-1 (ISO 8859-1) geschrieben, das nicht alle "
                                      "Buchstaben des Wortes kennt."));
    }
    // The word counts as kept only once it is on the disk and the file closed without an error: a full disk or a
    // lost share may say so only at the sync or the close. A word cut off by a failure is taken away again, as it
    // would be taken for a word of the list.
    if (const std::optional<QString> error = appendAndClose(file, *bytes)) {
        return failure(*error);
    }
    return std::nullopt;
}
