#include "core/GermanMessages.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

#include <cerrno>
#include <optional>
#include <vector>

namespace {

enum class Source {
    System,   // an error number, as the system describes it
    QtFiles,  // a text of Qt's file classes
    QtParser, // a text of Qt's XML parser
};

struct Message
{
    Source source;
    int code;            // System: the error number
    const char* context; // Qt: the context Qt translates the text in
    const char* english; // Qt: the text as Qt spells it, with %1 and %2 for what it fills in
    const char* german;  // with the same %1 and %2
};

// Qt fills the first blank of "Expected %1, but got '%2'." with the list of what it expected; the list is put
// into German word by word.
constexpr char ExpectedText[] = "Expected %1, but got '%2'.";
// Qt names no token for a character XML does not allow in a text or an attribute (a control character): "Unexpected
// ''." says nothing to a user.
constexpr char UnexpectedText[] = "Unexpected '%1'.";
constexpr char UnexpectedCharacter[] = "Die Datei enthält ein Zeichen, das XML nicht erlaubt (etwa ein Steuerzeichen).";

constexpr Message Messages[] = {
#ifdef Q_OS_UNIX
    {Source::System, EPERM, nullptr, nullptr, "Der Vorgang ist nicht erlaubt."},
    {Source::System, ENOENT, nullptr, nullptr, "Die Datei oder der Ordner existiert nicht."},
    {Source::System, EINTR, nullptr, nullptr, "Der Vorgang wurde unterbrochen."},
    {Source::System, EIO, nullptr, nullptr, "Der Datenträger meldet einen Ein-/Ausgabefehler."},
    {Source::System, ENXIO, nullptr, nullptr, "Das Gerät ist nicht erreichbar."},
    {Source::System, EBADF, nullptr, nullptr, "Die Datei ist nicht geöffnet."},
    {Source::System, EAGAIN, nullptr, nullptr, "Die Datei ist gerade nicht verfügbar; bitte später erneut versuchen."},
    {Source::System, ENOMEM, nullptr, nullptr, "Der Arbeitsspeicher reicht nicht aus."},
    {Source::System, EACCES, nullptr, nullptr, "Keine Berechtigung."},
    {Source::System, EBUSY, nullptr, nullptr, "Das Gerät oder die Datei ist belegt."},
    {Source::System, EEXIST, nullptr, nullptr, "Die Datei existiert bereits."},
    {Source::System, EXDEV, nullptr, nullptr, "Die Datei kann nicht auf einen anderen Datenträger verschoben werden."},
    {Source::System, ENODEV, nullptr, nullptr, "Das Gerät existiert nicht."},
    {Source::System, ENOTDIR, nullptr, nullptr, "Ein Teil des Pfades ist kein Ordner."},
    {Source::System, EISDIR, nullptr, nullptr, "Der Pfad ist ein Ordner."},
    {Source::System, EINVAL, nullptr, nullptr, "Der Vorgang ist hier nicht möglich (ungültiges Argument)."},
    {Source::System, ENFILE, nullptr, nullptr, "Im System sind zu viele Dateien geöffnet."},
    {Source::System, EMFILE, nullptr, nullptr, "Das Programm hat zu viele Dateien geöffnet."},
    {Source::System, ETXTBSY, nullptr, nullptr, "Die Datei ist belegt."},
    {Source::System, EFBIG, nullptr, nullptr, "Die Datei ist zu groß."},
    {Source::System, ENOSPC, nullptr, nullptr, "Auf dem Datenträger ist kein Platz mehr frei."},
    {Source::System, EROFS, nullptr, nullptr, "Der Datenträger ist schreibgeschützt."},
    {Source::System, EMLINK, nullptr, nullptr, "Die Datei hat zu viele Verknüpfungen."},
    {Source::System, ENAMETOOLONG, nullptr, nullptr, "Der Dateiname ist zu lang."},
    {Source::System, ENOLCK, nullptr, nullptr, "Die Datei kann nicht gesperrt werden."},
    {Source::System, ENOSYS, nullptr, nullptr, "Der Vorgang wird vom System nicht unterstützt."},
    {Source::System, ENOTEMPTY, nullptr, nullptr, "Der Ordner ist nicht leer."},
    {Source::System, ELOOP, nullptr, nullptr,
     "Die symbolischen Verknüpfungen bilden eine Schleife oder sind zu tief verschachtelt."},
    {Source::System, EOVERFLOW, nullptr, nullptr, "Die Datei ist zu groß für diesen Vorgang."},
    {Source::System, EILSEQ, nullptr, nullptr, "Der Name enthält Zeichen, die das Dateisystem nicht zulässt."},
    {Source::System, EOPNOTSUPP, nullptr, nullptr, "Das Dateisystem unterstützt diesen Vorgang nicht."},
    {Source::System, ENETDOWN, nullptr, nullptr, "Das Netzwerk ist ausgefallen."},
    {Source::System, ENETUNREACH, nullptr, nullptr, "Das Netzwerk ist nicht erreichbar."},
    {Source::System, ECONNABORTED, nullptr, nullptr, "Die Verbindung zum Netzlaufwerk wurde abgebrochen."},
    {Source::System, ECONNRESET, nullptr, nullptr, "Die Verbindung zum Netzlaufwerk wurde zurückgesetzt."},
    {Source::System, ENOTCONN, nullptr, nullptr, "Das Netzlaufwerk ist nicht verbunden."},
    {Source::System, ETIMEDOUT, nullptr, nullptr, "Das Netzlaufwerk hat nicht rechtzeitig geantwortet."},
    {Source::System, ECONNREFUSED, nullptr, nullptr, "Das Netzlaufwerk hat die Verbindung abgelehnt."},
    {Source::System, EHOSTDOWN, nullptr, nullptr, "Der Rechner des Netzlaufwerks ist ausgeschaltet."},
    {Source::System, EHOSTUNREACH, nullptr, nullptr, "Der Rechner des Netzlaufwerks ist nicht erreichbar."},
    {Source::System, ESTALE, nullptr, nullptr, "Die Datei auf dem Netzlaufwerk ist nicht mehr gültig."},
    {Source::System, EDQUOT, nullptr, nullptr, "Der Speicherplatz, der Ihnen zusteht (Quota), ist aufgebraucht."},
#ifdef ENOMEDIUM
    {Source::System, ENOMEDIUM, nullptr, nullptr, "Im Laufwerk ist kein Datenträger."},
#endif
#ifdef EUCLEAN
    {Source::System, EUCLEAN, nullptr, nullptr, "Das Dateisystem ist beschädigt und muss geprüft werden."},
#endif
#endif
    {Source::QtFiles, 0, "QIODevice", "file to open is a directory", "Die Datei ist ein Ordner."},
    {Source::QtFiles, 0, "QIODevice", "device not open", "Die Datei ist nicht geöffnet."},
    {Source::QtFiles, 0, "QIODevice", "Unknown error", "Unbekannter Fehler."},

    {Source::QtParser, 0, "QXmlStream", "Premature end of document.", "Das Dokument endet vorzeitig."},
    {Source::QtParser, 0, "QXmlStream", "Opening and ending tag mismatch.",
     "Start- und End-Tag passen nicht zueinander."},
    {Source::QtParser, 0, "QXmlStream", "Encountered incorrectly encoded content.",
     "Der Inhalt ist nicht in der Zeichenkodierung der Datei geschrieben."},
    {Source::QtParser, 0, "QXmlStream", ExpectedText, "%1 erwartet, aber „%2“ gefunden."},
    {Source::QtParser, 0, "QXmlStream", UnexpectedText, "Unerwartetes „%1“."},
    {Source::QtParser, 0, "QXmlStream", "Expected character data.", "Hier wird Text erwartet."},
    {Source::QtParser, 0, "QXmlStream", "Extra content at end of document.",
     "Nach dem Ende des Dokuments folgt weiterer Inhalt."},
    {Source::QtParser, 0, "QXmlStream", "Invalid document.", "Das Dokument ist ungültig."},
    {Source::QtParser, 0, "QXmlStream", "Invalid XML character.", "Ungültiges Zeichen für XML."},
    {Source::QtParser, 0, "QXmlStream", "Invalid XML name.", "Ungültiger Name für XML."},
    {Source::QtParser, 0, "QXmlStream", "Invalid character reference.", "Ungültiger Zeichenverweis."},
    {Source::QtParser, 0, "QXmlStream", "Start tag expected.", "Start-Tag erwartet."},
    {Source::QtParser, 0, "QXmlStream", "Attribute '%1' redefined.", "Das Attribut „%1“ ist mehrfach angegeben."},
    {Source::QtParser, 0, "QXmlStream", "Namespace prefix '%1' not declared",
     "Das Namensraum-Präfix „%1“ ist nicht deklariert."},
    {Source::QtParser, 0, "QXmlStream", "Illegal namespace declaration.", "Unzulässige Deklaration eines Namensraums."},
    {Source::QtParser, 0, "QXmlStream", "Sequence ']]>' not allowed in content.",
     "Die Zeichenfolge „]]>“ ist im Text nicht erlaubt."},
    {Source::QtParser, 0, "QXmlStream", "Entity '%1' not declared.", "Die Entität „%1“ ist nicht deklariert."},
    {Source::QtParser, 0, "QXmlStream", "Reference to unparsed entity '%1'.",
     "Verweis auf die nicht analysierte Entität „%1“."},
    {Source::QtParser, 0, "QXmlStream", "Reference to external entity '%1' in attribute value.",
     "Verweis auf die externe Entität „%1“ in einem Attributwert."},
    {Source::QtParser, 0, "QXmlStream", "Self-referencing entity detected.", "Eine Entität verweist auf sich selbst."},
    {Source::QtParser, 0, "QXmlStream", "Recursive entity detected.", "Eine Entität verweist auf sich selbst."},
    {Source::QtParser, 0, "QXmlStream", "Entity expands to more characters than the entity expansion limit.",
     "Eine Entität ergibt mehr Zeichen als erlaubt."},
    {Source::QtParser, 0, "QXmlStream", "Invalid entity value.", "Ungültiger Wert einer Entität."},
    {Source::QtParser, 0, "QXmlStream", "NDATA in parameter entity declaration.",
     "NDATA in der Deklaration einer Parameter-Entität."},
    {Source::QtParser, 0, "QXmlStream", "XML declaration not at start of document.",
     "Die XML-Deklaration steht nicht am Anfang des Dokuments."},
    {Source::QtParser, 0, "QXmlStream", "Invalid XML version string.", "Ungültige Angabe der XML-Version."},
    {Source::QtParser, 0, "QXmlStream", "Unsupported XML version.", "Diese XML-Version wird nicht unterstützt."},
    {Source::QtParser, 0, "QXmlStream", "Invalid attribute in XML declaration.",
     "Ungültiges Attribut in der XML-Deklaration."},
    {Source::QtParser, 0, "QXmlStream", "The standalone pseudo attribute must appear after the encoding.",
     "Die Angabe „standalone“ muss nach der Zeichenkodierung stehen."},
    {Source::QtParser, 0, "QXmlStream", "Standalone accepts only yes or no.",
     "Die Angabe „standalone“ erlaubt nur „yes“ oder „no“."},
    {Source::QtParser, 0, "QXmlStream", "%1 is an invalid encoding name.",
     "„%1“ ist kein gültiger Name einer Zeichenkodierung."},
    {Source::QtParser, 0, "QXmlStream", "Encoding %1 is unsupported",
     "Die Zeichenkodierung „%1“ wird nicht unterstützt."},
    {Source::QtParser, 0, "QXmlStream", "Invalid processing instruction name.",
     "Ungültiger Name einer Verarbeitungsanweisung."},
    {Source::QtParser, 0, "QXmlStream", "%1 is an invalid processing instruction name.",
     "„%1“ ist kein gültiger Name einer Verarbeitungsanweisung."},
    {Source::QtParser, 0, "QXmlStream", "%1 is an invalid PUBLIC identifier.",
     "„%1“ ist keine gültige öffentliche Kennung (PUBLIC)."},
    {Source::QtParser, 0, "QXmlStream", "Unexpected character '%1' in public id literal.",
     "Unerwartetes Zeichen „%1“ in einer öffentlichen Kennung (PUBLIC)."},
};

// A text of Qt's with its blanks as a pattern: "Entity '%1' not declared." matches "Entity 'x' not declared.",
// whose captures are then filled in for %1, %2, ... of the German text.
struct Pattern
{
    QRegularExpression expression;
    std::vector<int> numbers; // the number of the blank each capture fills
};

Pattern patternOf(const QString& text)
{
    static const QRegularExpression blank(QStringLiteral("%([1-9])"));
    Pattern pattern;
    QString expression = QStringLiteral("^");
    qsizetype done = 0;
    for (const QRegularExpressionMatch& match : blank.globalMatch(text)) {
        expression += QRegularExpression::escape(text.mid(done, match.capturedStart() - done));
        expression += QStringLiteral("(.*)");
        pattern.numbers.push_back(match.captured(1).toInt());
        done = match.capturedEnd();
    }
    expression += QRegularExpression::escape(text.mid(done)) + QLatin1Char('$');
    pattern.expression.setPattern(expression);
    pattern.expression.setPatternOptions(QRegularExpression::DotMatchesEverythingOption);
    return pattern;
}

// The blanks Qt filled in, by number, when text is the message in Qt's English or in its installed translation.
std::optional<QStringList> match(const QString& text, const char* context, const char* english,
                                 const char* disambiguation = nullptr)
{
    QStringList spellings{QString::fromUtf8(english)};
    const QString translated = QCoreApplication::translate(context, english, disambiguation);
    if (translated != spellings.front()) {
        spellings.append(translated);
    }
    for (const QString& spelling : spellings) {
        const Pattern pattern = patternOf(spelling);
        const QRegularExpressionMatch found = pattern.expression.match(text);
        if (found.hasMatch()) {
            QStringList blanks(9);
            for (size_t i = 0; i < pattern.numbers.size(); ++i) {
                blanks[pattern.numbers[i] - 1] = found.captured(int(i) + 1);
            }
            return blanks;
        }
    }
    return std::nullopt;
}

QString quoted(const QString& text)
{
    return QStringLiteral("„%1“").arg(text);
}

// The tokens of Qt's list "'a'", "'a' or 'b'" or "'a', 'b', or 'c'", from the end to the front.
QStringList expectedTokens(const QString& list, bool last = true)
{
    constexpr char Context[] = "QXmlStream";
    constexpr char Disambiguation[] = "expected";
    if (last) {
        for (const char* form : {"%1, or '%2'", "%1 or '%2'"}) {
            if (const auto blanks = match(list, Context, form, Disambiguation)) {
                return expectedTokens(blanks->at(0), false) << blanks->at(1);
            }
        }
    } else if (const auto blanks = match(list, Context, "%1, '%2'", Disambiguation)) {
        return expectedTokens(blanks->at(0), false) << blanks->at(1);
    }
    if (const auto blanks = match(list, Context, "'%1'", Disambiguation)) {
        return {blanks->at(0)};
    }
    return {list};
}

// „a“, „b“ oder „c“
QString germanList(const QString& list)
{
    const QStringList tokens = expectedTokens(list);
    QString text = quoted(tokens.front());
    for (qsizetype i = 1; i < tokens.size(); ++i) {
        text += (i + 1 == tokens.size() ? QStringLiteral(" oder ") : QStringLiteral(", ")) + quoted(tokens[i]);
    }
    return text;
}

std::optional<QString> fromQt(Source source, const QString& text)
{
    for (const Message& message : Messages) {
        if (message.source != source) {
            continue;
        }
        if (const auto blanks = match(text, message.context, message.english)) {
            const QString german = QString::fromUtf8(message.german);
            if (message.english == UnexpectedText && blanks->at(0).isEmpty()) {
                return QString::fromUtf8(UnexpectedCharacter);
            }
            const bool expected = message.english == ExpectedText;
            const QString first = expected ? germanList(blanks->at(0)) : blanks->at(0);
            // Both at once, so that a blank that holds "%2" stays as it is.
            if (german.contains(QLatin1String("%2"))) {
                return german.arg(first, blanks->at(1));
            }
            return german.contains(QLatin1String("%1")) ? german.arg(first) : german;
        }
    }
    return std::nullopt;
}

} // namespace

QString systemErrorMessage(int code)
{
#ifdef Q_OS_UNIX
    for (const Message& message : Messages) {
        if (message.source == Source::System && message.code == code) {
            return QString::fromUtf8(message.german);
        }
    }
    return QStringLiteral("Fehler des Betriebssystems (%1)").arg(qt_error_string(code));
#else
    return qt_error_string(code);
#endif
}

QString lastSystemErrorMessage()
{
#ifdef Q_OS_UNIX
    return systemErrorMessage(errno);
#else
    return qt_error_string();
#endif
}

QString deviceErrorMessage(const QString& text)
{
    if (text.isEmpty()) {
        return text; // nothing said, nothing to translate
    }
    if (const auto german = fromQt(Source::QtFiles, text)) {
        return *german;
    }
#ifdef Q_OS_UNIX
    // A device describes an error number as the system does, in the language of the moment.
    for (const Message& message : Messages) {
        if (message.source != Source::System) {
            continue;
        }
        // A device that was told the reason in German already (the save's failure seam does) keeps it.
        if (text == qt_error_string(message.code) || text == QString::fromUtf8(message.german)) {
            return QString::fromUtf8(message.german);
        }
    }
    return QStringLiteral("Fehler des Betriebssystems (%1)").arg(text);
#else
    return text;
#endif
}

QString parserErrorMessage(const QString& text)
{
    if (const auto german = fromQt(Source::QtParser, text)) {
        return *german;
    }
    return QStringLiteral("Die Datei ist kein gültiges XML (%1)").arg(text);
}
