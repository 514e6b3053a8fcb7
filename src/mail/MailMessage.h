// Form vocabulary: edStammInstitution and the sender's fields of tsStamm.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QUrl>

class Inquiry;

// One e-mail to the institute: one inquiry, a copy of its saved file attached. Every text the e-mail carries is made
// here, from the sender's sheet and the file's name only: what the other sheets hold (a patient's name in the problem
// description) never goes into a subject line, which no mail encryption protects and every server logs.
struct MailMessage
{
    QString to; // empty: the user fills in the address in the mail program
    QString subject;
    QString body;
    QString attachment;  // the copy handed to the mail program, absolute, under a plain name
    QString savedFile;   // the user's saved inquiry the copy was made from, absolute
    QByteArray sha256;   // of the attachment's bytes
    QString institution; // the sender's institution, for the record of what was sent
};

// The settings key of the institute's address. The user's own setting; without one, the system-wide one that
// hospital IT may preset (on Linux /etc/xdg/Lumora/Lumora.conf, on Windows HKEY_LOCAL_MACHINE\Software\Lumora).
QString mailAddressKey();
// The address the user's settings hold, trimmed, without the preset.
QString userMailAddress();
// The address e-mails go to: the user's, else the preset, trimmed; empty when neither is set or the one set is no
// plausible address.
QString mailAddress();
// The address preset for every user of the computer, trimmed; empty when there is none.
QString presetMailAddress();
// A plausible e-mail address: name@domain.tld, of letters, digits and ".", "_", "%", "+", "-" only, so that it also
// reaches the mail program unchanged.
bool isPlausibleMailAddress(const QString& address);

// "Anfrage an das Talvor: " + institution + " – " + the saved file's name without extension (or "neue Anfrage" and
// the date where that name leaves nothing), at most 120 characters, cut after a word.
QString mailSubject(const Inquiry& inquiry, const QString& savedFile, QDate date);
// The body: who sends, which file is attached and of which date, and that the institute answers only to the address
// the e-mail comes from.
QString mailBody(const Inquiry& inquiry, const QString& attachmentName, QDate date);
// The e-mail for the inquiry saved as savedFile, with attachment (a copy of it) and its SHA-256, to address.
MailMessage composeMail(const Inquiry& inquiry, const QString& savedFile, const QString& attachment,
                        const QByteArray& sha256, const QString& address, QDate date);
// A new e-mail without attachment for when no mail program takes one: its body says which file to attach.
QUrl mailtoUrl(const MailMessage& message);
