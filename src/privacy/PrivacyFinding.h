#pragma once

#include "inquiry/FieldTable.h"

#include <QString>

// What the patient-data check finds: the kinds of patient data it knows and how much each one weighs.

enum class PrivacyCategory { Name, Birthdate, InsuranceNumber, CaseNumber, Date, Address, Phone, Email, Url, Age };

// High: identifies the patient on its own (a name, a birth date, a number of the patient's). Medium: identifies the
// patient together with other data (a date of treatment, an address). Low: worth a look (a doctor's name, an age
// of 90 or more).
enum class PrivacySeverity { Low, Medium, High };

// "name", "insurance-number", ...: the key lumora-tool prints.
QString privacyCategoryKey(PrivacyCategory category);
// "Name", "Versichertennummer", ...: what the window and the tool's lines call it.
QString privacyCategoryCaption(PrivacyCategory category);
// "low", "medium", "high".
QString privacySeverityKey(PrivacySeverity severity);

// One place in one text. position and size count UTF-16 units of the text, as QString and the memo's document do.
struct TextFinding
{
    qsizetype position = 0;
    qsizetype size = 0;
    PrivacyCategory category = PrivacyCategory::Name;
    PrivacySeverity severity = PrivacySeverity::Low;
    QString text;        // the words found, as they stand
    QString suggestion;  // what could stand there instead: "[Name]", "Tag 3", "≥ 90"
    QString explanation; // one sentence on why it is shown
};

// One place in one field of the inquiry. start and length count code points of the field's text as the inquiry
// holds it (a memo's line breaks as CR LF, two each); position and size are the same place in UTF-16 units.
struct PrivacyFinding : TextFinding
{
    Field field = Field::memProblembeschreibung;
    qsizetype start = 0;
    qsizetype length = 0;
};
