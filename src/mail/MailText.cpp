#include "mail/MailText.h"

#include <QHash>

namespace {

constexpr qsizetype attachmentNameLength = 80;

bool isPlainChar(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') || c == QLatin1Char('_') ||
           c == QLatin1Char('.');
}

// German letters as they are written where only ASCII is allowed; the other accented letters lose their accents.
QString transliterated(const QString& text)
{
    static const QHash<QChar, QString> german{
        {QChar(0x00E4), QStringLiteral("ae")}, {QChar(0x00F6), QStringLiteral("oe")},
        {QChar(0x00FC), QStringLiteral("ue")}, {QChar(0x00C4), QStringLiteral("Ae")},
        {QChar(0x00D6), QStringLiteral("Oe")}, {QChar(0x00DC), QStringLiteral("Ue")},
        {QChar(0x00DF), QStringLiteral("ss")}, {QChar(0x1E9E), QStringLiteral("SS")},
    };
    QString written;
    for (const QChar c : text) {
        const auto found = german.constFind(c);
        written += found != german.constEnd() ? *found : QString(c);
    }
    QString plain;
    for (const QChar c : written.normalized(QString::NormalizationForm_D)) {
        if (c.category() != QChar::Mark_NonSpacing) {
            plain += c;
        }
    }
    return plain;
}

// "“" for a quote that opens a word, "”" otherwise; "’" for an apostrophe, as German typesetting has it.
QChar typographic(QChar c, QChar before)
{
    if (c == QLatin1Char('\'') || c == QLatin1Char('`')) {
        return QChar(0x2019);
    }
    const bool opens = before.isNull() || before.isSpace() || before == QLatin1Char('(');
    return opens ? QChar(0x201E) : QChar(0x201C);
}

bool isUnsafeInLine(QChar c)
{
    return c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator ||
           c == QLatin1Char('\\') || c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`');
}

} // namespace

QString plainFileWord(const QString& text)
{
    QString word;
    for (const QChar c : transliterated(text)) {
        if (isPlainChar(c)) {
            word += c;
        } else if (!word.endsWith(QLatin1Char('-'))) {
            word += QLatin1Char('-');
        }
    }
    // A name never begins with "-" or "." (an option, a hidden file) nor ends with them.
    while (!word.isEmpty() && (word.front() == QLatin1Char('-') || word.front() == QLatin1Char('.'))) {
        word.remove(0, 1);
    }
    while (!word.isEmpty() && (word.back() == QLatin1Char('-') || word.back() == QLatin1Char('.'))) {
        word.chop(1);
    }
    return word;
}

QString plainAttachmentName(const QString& institution, QDate date)
{
    const QString tail = QLatin1Char('-') + date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".xml");
    QString name = QStringLiteral("Anfrage");
    const QString words = plainFileWord(institution);
    if (!words.isEmpty()) {
        name += QLatin1Char('-') + words;
    }
    if (name.size() + tail.size() > attachmentNameLength) {
        name.truncate(attachmentNameLength - tail.size());
        const qsizetype dash = name.lastIndexOf(QLatin1Char('-'));
        if (dash > name.size() / 2) {
            name.truncate(dash);
        }
        name = plainFileWord(name);
    }
    return name + tail;
}

bool isPlainPath(const QString& path)
{
    if (path.isEmpty()) {
        return false;
    }
    for (const QChar c : path) {
        if (!isPlainChar(c) && c != QLatin1Char('/')) {
            return false;
        }
    }
    return true;
}

QString safeMailLine(const QString& text)
{
    QString line;
    QChar before;
    for (const QChar c : text) {
        QChar safe = c;
        if (c == QLatin1Char('\\')) {
            safe = QLatin1Char('/');
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('`') || c == QLatin1Char('"')) {
            safe = typographic(c, before);
        } else if (isUnsafeInLine(c) || c.isSpace()) {
            safe = QLatin1Char(' ');
        }
        line += safe;
        before = safe;
    }
    return line.simplified();
}

bool isSafeMailText(const QString& text)
{
    for (const QChar c : text) {
        if (c != QLatin1Char('\n') && isUnsafeInLine(c)) {
            return false;
        }
    }
    return true;
}
