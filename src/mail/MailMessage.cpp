#include "mail/MailMessage.h"

#include "core/Settings.h"
#include "inquiry/Inquiry.h"
#include "mail/MailText.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace {

constexpr qsizetype subjectLength = 120;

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
    return text.left(cut).trimmed() + QStringLiteral("…");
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

QString germanDate(QDate date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

QString senderName(const Inquiry& inquiry)
{
    return joinedNonEmpty({safeMailLine(inquiry.text(Field::edStammTitel)),
                           safeMailLine(inquiry.text(Field::edStammVorname)),
                           safeMailLine(inquiry.text(Field::edStammNachname))},
                          QStringLiteral(" "));
}

QSettings systemSettings()
{
    return QSettings(QSettings::SystemScope, QStringLiteral("Lumora"), QCoreApplication::applicationName());
}

} // namespace

QString mailAddressKey()
{
    return QStringLiteral("Versand/Adresse");
}

QString presetMailAddress()
{
    return systemSettings().value(mailAddressKey()).toString().trimmed();
}

QString userMailAddress()
{
    QSettings settings = lumoraSettings();
    settings.setFallbacksEnabled(false);
    return settings.value(mailAddressKey()).toString().trimmed();
}

QString mailAddress()
{
    // An empty address of the user's (kept by an earlier version) is none: the preset applies.
    QString address = userMailAddress();
    if (address.isEmpty()) {
        address = presetMailAddress();
    }
    return isPlausibleMailAddress(address) ? address : QString();
}

bool isPlausibleMailAddress(const QString& address)
{
    static const QRegularExpression plausible(
        QStringLiteral("^[A-Za-z0-9._%+-]+@[\\p{L}\\p{N}](?:[\\p{L}\\p{N}-]*[\\p{L}\\p{N}])?"
                       "(?:\\.[\\p{L}\\p{N}](?:[\\p{L}\\p{N}-]*[\\p{L}\\p{N}])?)*\\.\\p{L}{2,}$"));
    // Not "-" first either: xdg-email would take the address for an option.
    return address.size() <= 254 && !address.startsWith(QLatin1Char('.')) && !address.startsWith(QLatin1Char('-')) &&
           !address.contains(QStringLiteral("..")) && !address.contains(QStringLiteral(".@")) &&
           plausible.match(address).hasMatch();
}

QString mailSubject(const Inquiry& inquiry, const QString& savedFile, QDate date)
{
    QString about = safeMailLine(QFileInfo(savedFile).completeBaseName());
    if (about.isEmpty()) {
        about = QStringLiteral("neue Anfrage ") + germanDate(date);
    }
    const QString institution = safeMailLine(inquiry.text(Field::edStammInstitution));
    return fitted(QStringLiteral("Anfrage an das Talvor: ") +
                      joinedNonEmpty({institution, about}, QStringLiteral(" – ")),
                  subjectLength);
}

QString mailBody(const Inquiry& inquiry, const QString& attachmentName, QDate date)
{
    const QString name = senderName(inquiry);
    const QString department = safeMailLine(inquiry.text(Field::edStammAbteilungBereich));
    const QString institution = safeMailLine(inquiry.text(Field::edStammInstitution));
    const QString sender = joinedNonEmpty({name, department, institution}, QStringLiteral(", "));
    QString text = QStringLiteral("Sehr geehrte Damen und Herren,\n\n"
                                  "anbei erhalten Sie unsere Anfrage vom %1 als Datei „%2“.\n\n")
                       .arg(germanDate(date), attachmentName);
    if (!sender.isEmpty()) {
        text += QStringLiteral("Absender: %1\n").arg(sender);
    }
    text += QStringLiteral("Die gesamte Kommunikation zu dieser Anfrage erfolgt ausschließlich über die "
                           "E-Mail-Adresse, von der aus sie versandt wurde.\n\n"
                           "Mit freundlichen Grüßen\n");
    return text + joinedNonEmpty({name, department, institution}, QStringLiteral("\n"));
}

MailMessage composeMail(const Inquiry& inquiry, const QString& savedFile, const QString& attachment,
                        const QByteArray& sha256, const QString& address, QDate date)
{
    const QString saved = QFileInfo(savedFile).absoluteFilePath();
    return {address,
            mailSubject(inquiry, saved, date),
            mailBody(inquiry, QFileInfo(attachment).fileName(), date),
            QFileInfo(attachment).absoluteFilePath(),
            saved,
            sha256,
            inquiry.text(Field::edStammInstitution).simplified()};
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
