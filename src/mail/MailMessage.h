// Form vocabulary: edStammInstitution, memProblembeschreibung and the sender's fields of tsStamm.
#pragma once

#include <QString>
#include <QUrl>

class Inquiry;

// One e-mail to the institute: one inquiry, its saved file attached. Every text the e-mail carries is made here.
struct MailMessage
{
    QString to; // empty: the user fills in the address in the mail program
    QString subject;
    QString body;
    QString attachment; // the saved inquiry file itself, an absolute path
};

// The settings key of the institute's address; empty by default.
QString mailAddressKey();
// The address the settings hold, trimmed.
QString mailAddress();

// "Anfrage: " + institution + " – " + the first words of the problem description, at most 80 characters.
QString mailSubject(const Inquiry& inquiry);
// The e-mail for the inquiry saved as fileName, to address.
MailMessage composeMail(const Inquiry& inquiry, const QString& fileName, const QString& address);
// A new e-mail without attachment for when no mail program takes one: its body says which file to attach.
QUrl mailtoUrl(const MailMessage& message);
