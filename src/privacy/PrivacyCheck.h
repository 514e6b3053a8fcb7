#pragma once

#include "privacy/PrivacyFinding.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringView>

#include <span>

class Inquiry;

// The patient-data check: which parts of the inquiry's free texts look like data of a patient. It only reads and
// warns; it never changes a text and never says that an inquiry is free of patient data.

// The sender's own data from sheet 1. Where it recurs in a free text (the sender's name, street, phone, e-mail) it
// is the hospital's, not the patient's, and is not shown.
struct SenderData
{
    QString firstName;
    QString lastName;
    QString street;
    QString postcode;
    QString town;
    QString phone;
    QString fax;
    QString email;

    static SenderData of(const Inquiry& inquiry);
};

// Scans one text. The rules are compiled once for the program; a scanner is cheap to make.
class PrivacyScanner
{
public:
    explicit PrivacyScanner(SenderData sender = {});

    // Every finding in the text, in the order of their positions, none overlapping another.
    QList<TextFinding> scan(QStringView text) const;

private:
    bool isSenders(QStringView text, const TextFinding& finding) const;

    SenderData m_sender;
    QSet<QString> m_senderNameWords; // folded to lower case
    QString m_senderStreet;          // normalised (see normalisedStreet)
    QString m_senderPhone;           // digits only
    QString m_senderFax;
};

// The free texts the check reads: every memo of sheets 2 to 7, in the order of the fields.
std::span<const Field> privacyFields();

// The findings of all free texts, field by field, each field's findings in the order of their positions.
QList<PrivacyFinding> findPatientData(const Inquiry& inquiry);

// Where a free text stands, for people: "2. Problembeschreibung", "7. Dokumente, per Post".
QString privacyFieldCaption(Field field);

// The line (from 1) of the UTF-16 position in a text whose lines end in CR LF, CR or LF.
int lineAt(QStringView text, qsizetype position);

// The number of code points in text before the UTF-16 position.
qsizetype codePointOffset(QStringView text, qsizetype position);
