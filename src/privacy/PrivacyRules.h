#pragma once

#include "privacy/PrivacyFinding.h"

#include <QRegularExpression>
#include <QStringView>

#include <span>

// The rules of the patient-data check, as a table. Each rule is a pattern whose group "hit" (or, without one, the
// whole match) is the place to flag, and an optional validator that looks at the text around it and may refuse the
// place or narrow it. Earlier rules win where two would flag the same characters.

// Refuses the place (false) or accepts it, perhaps narrowed: position and size count UTF-16 units of text.
using PrivacyValidator = bool (*)(QStringView text, qsizetype& position, qsizetype& size);

struct PrivacyRule
{
    PrivacyCategory category;
    PrivacySeverity severity;
    QRegularExpression pattern;
    PrivacyValidator validator; // nullptr: every match counts
    const char* suggestion;     // UTF-8
    const char* explanation;    // UTF-8
    bool numeric;               // a number: never inside a code, a § reference, an amount or a lab value
};

// The rules, in the order they are tried.
std::span<const PrivacyRule> privacyRules();

// What is never patient data and is recognised before any rule: ICD-10-GM, OPS, DRG, ZE and PEPP codes,
// § references, amounts, lab values and court file numbers. No numeric rule flags a place that overlaps one.
std::span<const QRegularExpression> neutralPatterns();

// Whether the ten digits of a German health insurance number (a capital letter and nine digits) end in the right
// check digit: the letter as its two-digit position in the alphabet (A = 01 ... Z = 26) and the first eight digits,
// weighted 1, 2, 1, 2, ...; the digit sums of the products added; the last digit of the sum is the check digit.
bool insuranceCheckDigitValid(QStringView number);
