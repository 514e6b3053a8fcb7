#include "mail/MailMessage.h"

#include "core/Settings.h"
#include "inquiry/Inquiry.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

constexpr qsizetype subjectLength = 80;

// Line breaks and runs of blanks of a field become single blanks: a subject is one line.
QString oneLine(const QString& text)
{
    return text.simplified();
}

// The longest start of text that fits into length characters, marked with "…" when anything is left out: cut after
// a whole word unless that would leave out more than half, and never inside a surrogate pair.
QString fitted(const QString& text, qsizetype length)
{
    if (text.size() <= length) {
        return text;
    }
    qsizetype cut = length - 1;
    const qsizetype space = text.lastIndexOf(QLatin1Char(' '), cut);
    if (space > length / 2) {
        cut = space;
    } else if (text.at(cut).isLowSurrogate()) {
        --cut;
    }
    return text.left(cut) + QStringLiteral("…");
}

QString joinedNonEmpty(const QStringList& parts, const QString& separator)
{
    QStringList present;
    for (const QString& part : parts) {
        if (!part.isEmpty()) {
            present.append(part);
        }
    }
    return present.join(separator);
}

QString signature(const Inquiry& inquiry)
{
    const QString name =
        joinedNonEmpty({oneLine(inquiry.text(Field::edStammTitel)), oneLine(inquiry.text(Field::edStammVorname)),
                        oneLine(inquiry.text(Field::edStammNachname))},
                       QStringLiteral(" "));
    return joinedNonEmpty(
        {name, oneLine(inquiry.text(Field::edStammAbteilungBereich)), oneLine(inquiry.text(Field::edStammInstitution))},
        QStringLiteral("\n"));
}

QString body(const Inquiry& inquiry, const QString& fileName)
{
    QString text = QStringLiteral("Sehr geehrte Damen und Herren,\n\n"
                                  "anbei erhalten Sie unsere Anfrage als Datei „%1“.\n\n"
                                  "Mit freundlichen Grüßen\n")
                       .arg(QFileInfo(fileName).fileName());
    return text + signature(inquiry);
}

} // namespace

QString mailAddressKey()
{
    return QStringLiteral("Versand/Adresse");
}

QString mailAddress()
{
    return lumoraSettings().value(mailAddressKey()).toString().trimmed();
}

QString mailSubject(const Inquiry& inquiry)
{
    const QString about = joinedNonEmpty(
        {oneLine(inquiry.text(Field::edStammInstitution)), oneLine(inquiry.text(Field::memProblembeschreibung))},
        QStringLiteral(" – "));
    if (about.isEmpty()) {
        return QStringLiteral("Anfrage");
    }
    return fitted(QStringLiteral("Anfrage: ") + about, subjectLength);
}

MailMessage composeMail(const Inquiry& inquiry, const QString& fileName, const QString& address)
{
    const QString path = QFileInfo(fileName).absoluteFilePath();
    return {address, mailSubject(inquiry), body(inquiry, path), path};
}

// Every value is percent-encoded as a whole, so that "&", "?", "#" or "+" in the subject or a path stay text.
QUrl mailtoUrl(const MailMessage& message)
{
    const QString reminder =
        QStringLiteral("(Bitte hängen Sie die Datei an: %1)\n\n").arg(QDir::toNativeSeparators(message.attachment));
    const QByteArray url =
        "mailto:" + QUrl::toPercentEncoding(message.to, "@") + "?subject=" + QUrl::toPercentEncoding(message.subject) +
        "&body=" +
        QUrl::toPercentEncoding(QString(reminder + message.body).replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
    return QUrl::fromEncoded(url, QUrl::StrictMode);
}
