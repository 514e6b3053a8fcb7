#include "privacy/PrivacyCheck.h"

#include "inquiry/Inquiry.h"
#include "privacy/PrivacyRules.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace {

struct Span
{
    qsizetype begin;
    qsizetype end;
};

bool overlaps(const QList<Span>& spans, qsizetype begin, qsizetype end)
{
    return std::any_of(spans.cbegin(), spans.cend(), [&](const Span& s) { return s.begin < end && begin < s.end; });
}

QString digitsOf(QStringView text)
{
    QString digits;
    for (const QChar c : text) {
        if (c.isDigit())
            digits += c;
    }
    // +49 30 ... and 0049 30 ... are 030 ...
    if (text.trimmed().startsWith(u'+') && digits.startsWith(u"49"))
        digits = u'0' + digits.mid(2);
    else if (digits.startsWith(u"0049"))
        digits = u'0' + digits.mid(4);
    return digits;
}

// "Lindenstr. 12" and "Lindenstraße 12" alike: lower case, "str." as "straße", no blanks.
QString normalisedStreet(QStringView street)
{
    QString s = street.toString().toLower();
    s.replace(QStringLiteral("strasse"), QStringLiteral("straße"));
    s.replace(QStringLiteral("str."), QStringLiteral("straße"));
    s.remove(u' ');
    s.remove(u'\t');
    return s;
}

QStringList nameWords(QStringView text)
{
    static const QRegularExpression letters(QStringLiteral(R"([\p{L}'’]+)"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    QStringList words;
    for (auto it = letters.globalMatch(text); it.hasNext();)
        words += it.next().captured().toLower();
    return words;
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u'\'' || c == QChar(0x2019);
}

// A name found once names the person wherever it recurs in the text: "Frau Hannelore Specht" ... "Specht wurde
// verlegt". Only names found in a clear context (high severity) are followed, and only as whole words: never inside
// a compound ("Parkinson-Syndrom") or after "Morbus".
void findRecurringNames(QStringView text, QList<TextFinding>& findings, QList<Span>& taken)
{
    QSet<QString> known;
    for (const TextFinding& finding : std::as_const(findings)) {
        if (finding.category != PrivacyCategory::Name || finding.severity != PrivacySeverity::High)
            continue;
        for (const QString& word :
             finding.text.split(QRegularExpression(QStringLiteral(R"([\s,]+)")), Qt::SkipEmptyParts)) {
            if (word.size() >= 3 && word[0].isUpper() && !word.endsWith(u'.'))
                known.insert(word);
        }
    }
    const qsizetype found = findings.size();
    for (const QString& word : std::as_const(known)) {
        for (qsizetype at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1)) {
            const qsizetype end = at + word.size();
            if ((at > 0 && isNameChar(text[at - 1])) || (end < text.size() && isNameChar(text[end])) ||
                overlaps(taken, at, end))
                continue;
            const QStringView before = text.mid(qMax<qsizetype>(0, at - 7), qMin<qsizetype>(7, at));
            if (before.endsWith(u"Morbus ") || before.endsWith(u"M. "))
                continue;
            TextFinding finding = findings[0];
            for (qsizetype i = 0; i < found; ++i) {
                if (findings[i].category == PrivacyCategory::Name && findings[i].text.contains(word))
                    finding = findings[i];
            }
            finding.position = at;
            finding.size = word.size();
            finding.text = word;
            taken.append({at, end});
            findings.append(std::move(finding));
        }
    }
}

const std::array<Field, 8> freeTextFields = {
    Field::memProblembeschreibung,
    Field::memLoesungsansatz,
    Field::memAltLoesungsansatz,
    Field::memHintergrundSonstigesKategorie,
    Field::memHintergrundSonstigesSachverhalt,
    Field::memRelevanzPexalSystem,
    Field::memDokumente,
    Field::memDokumentePerPost,
};

} // namespace

QString privacyCategoryKey(PrivacyCategory category)
{
    switch (category) {
    case PrivacyCategory::Name:
        return QStringLiteral("name");
    case PrivacyCategory::Birthdate:
        return QStringLiteral("birthdate");
    case PrivacyCategory::InsuranceNumber:
        return QStringLiteral("insurance-number");
    case PrivacyCategory::CaseNumber:
        return QStringLiteral("case-number");
    case PrivacyCategory::Date:
        return QStringLiteral("date");
    case PrivacyCategory::Address:
        return QStringLiteral("address");
    case PrivacyCategory::Phone:
        return QStringLiteral("phone");
    case PrivacyCategory::Email:
        return QStringLiteral("email");
    case PrivacyCategory::Url:
        return QStringLiteral("url");
    case PrivacyCategory::Age:
        return QStringLiteral("age");
    }
    return {};
}

QString privacyCategoryCaption(PrivacyCategory category)
{
    switch (category) {
    case PrivacyCategory::Name:
        return QStringLiteral("Name");
    case PrivacyCategory::Birthdate:
        return QStringLiteral("Geburtsdatum");
    case PrivacyCategory::InsuranceNumber:
        return QStringLiteral("Versichertennummer");
    case PrivacyCategory::CaseNumber:
        return QStringLiteral("Fallnummer");
    case PrivacyCategory::Date:
        return QStringLiteral("Datum");
    case PrivacyCategory::Address:
        return QStringLiteral("Adresse");
    case PrivacyCategory::Phone:
        return QStringLiteral("Telefonnummer");
    case PrivacyCategory::Email:
        return QStringLiteral("E-Mail-Adresse");
    case PrivacyCategory::Url:
        return QStringLiteral("Internetadresse");
    case PrivacyCategory::Age:
        return QStringLiteral("Alter");
    }
    return {};
}

QString privacySeverityKey(PrivacySeverity severity)
{
    switch (severity) {
    case PrivacySeverity::Low:
        return QStringLiteral("low");
    case PrivacySeverity::Medium:
        return QStringLiteral("medium");
    case PrivacySeverity::High:
        return QStringLiteral("high");
    }
    return {};
}

SenderData SenderData::of(const Inquiry& inquiry)
{
    SenderData sender;
    sender.firstName = inquiry.text(Field::edStammVorname);
    sender.lastName = inquiry.text(Field::edStammNachname);
    sender.street = inquiry.text(Field::edStammStrasse);
    sender.postcode = inquiry.text(Field::edStammPLZ);
    sender.town = inquiry.text(Field::edStammOrt);
    sender.phone = inquiry.text(Field::edStammTelefon);
    sender.fax = inquiry.text(Field::edStammFax);
    sender.email = inquiry.text(Field::edStammEMail);
    return sender;
}

PrivacyScanner::PrivacyScanner(SenderData sender) : m_sender(std::move(sender))
{
    for (const QString& word : nameWords(m_sender.firstName) + nameWords(m_sender.lastName)) {
        if (word.size() > 1)
            m_senderNameWords.insert(word);
    }
    m_senderStreet = normalisedStreet(m_sender.street.trimmed());
    m_senderPhone = digitsOf(m_sender.phone);
    m_senderFax = digitsOf(m_sender.fax);
}

bool PrivacyScanner::isSenders(QStringView text, const TextFinding& finding) const
{
    const QStringView found = text.mid(finding.position, finding.size);
    switch (finding.category) {
    case PrivacyCategory::Name: {
        // Every word of the name is one of the sender's ("Dr. Anna Schmidt" of Anna Schmidt); initials pass.
        if (m_senderNameWords.isEmpty())
            return false;
        const QStringList words = nameWords(found);
        bool any = false;
        for (const QString& word : words) {
            if (word.size() == 1 || word == u"von" || word == u"van" || word == u"de" || word == u"zu")
                continue;
            if (!m_senderNameWords.contains(word))
                return false;
            any = true;
        }
        return any;
    }
    case PrivacyCategory::Address: {
        const QString street = normalisedStreet(found);
        if (m_senderStreet.size() > 3 && street.startsWith(m_senderStreet))
            return true;
        const QString postcode = m_sender.postcode.trimmed();
        return postcode.size() >= 4 && digitsOf(found) == digitsOf(postcode) &&
               found.contains(m_sender.town.trimmed(), Qt::CaseInsensitive);
    }
    case PrivacyCategory::Phone: {
        const QString digits = digitsOf(found);
        return digits.size() >= 5 && (digits == m_senderPhone || digits == m_senderFax);
    }
    case PrivacyCategory::Email:
        return !m_sender.email.trimmed().isEmpty() && found.compare(m_sender.email.trimmed(), Qt::CaseInsensitive) == 0;
    case PrivacyCategory::Url: {
        // The hospital's own web site: the domain of the sender's e-mail address.
        const QString email = m_sender.email.trimmed();
        const qsizetype at = email.indexOf(u'@');
        if (at < 0)
            return false;
        const QString domain = email.mid(at + 1).toLower();
        return domain.contains(u'.') && found.toString().toLower().contains(domain);
    }
    default:
        return false;
    }
}

QList<TextFinding> PrivacyScanner::scan(QStringView text) const
{
    QList<TextFinding> findings;
    if (text.isEmpty())
        return findings;

    QList<Span> neutral;
    for (const QRegularExpression& pattern : neutralPatterns()) {
        for (auto it = pattern.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            neutral.append({m.capturedStart(), m.capturedEnd()});
        }
    }

    QList<Span> taken;
    for (const PrivacyRule& rule : privacyRules()) {
        qsizetype offset = 0;
        while (offset < text.size()) {
            const QRegularExpressionMatch m = rule.pattern.match(text, offset);
            if (!m.hasMatch())
                break;
            qsizetype position = m.capturedStart(u"hit");
            qsizetype size = m.capturedLength(u"hit");
            if (position < 0) {
                position = m.capturedStart();
                size = m.capturedLength();
            }
            // A refused match may hide one that starts inside it ("Dank Anna Müller"): go on from its next character.
            const bool valid = size > 0 && (!rule.numeric || !overlaps(neutral, position, position + size)) &&
                               (!rule.validator || rule.validator(text, position, size)) && size > 0 &&
                               !overlaps(taken, position, position + size);
            if (!valid) {
                offset = m.capturedStart() + 1;
                continue;
            }
            TextFinding finding;
            finding.position = position;
            finding.size = size;
            finding.category = rule.category;
            finding.severity = rule.severity;
            finding.text = text.mid(position, size).toString();
            finding.suggestion = QString::fromUtf8(rule.suggestion);
            finding.explanation = QString::fromUtf8(rule.explanation);
            taken.append({position, position + size});
            offset = qMax(m.capturedEnd(), position + size);
            if (!isSenders(text, finding))
                findings.append(std::move(finding));
        }
    }
    findRecurringNames(text, findings, taken);
    std::sort(findings.begin(), findings.end(),
              [](const TextFinding& a, const TextFinding& b) { return a.position < b.position; });
    return findings;
}

std::span<const Field> privacyFields()
{
    return freeTextFields;
}

QList<PrivacyFinding> findPatientData(const Inquiry& inquiry)
{
    const PrivacyScanner scanner(SenderData::of(inquiry));
    QList<PrivacyFinding> result;
    for (const Field field : privacyFields()) {
        const QString& text = inquiry.text(field);
        for (TextFinding& found : scanner.scan(text)) {
            PrivacyFinding finding;
            static_cast<TextFinding&>(finding) = std::move(found);
            finding.field = field;
            finding.start = codePointOffset(text, finding.position);
            finding.length = codePointOffset(text, finding.position + finding.size) - finding.start;
            result.append(std::move(finding));
        }
    }
    return result;
}

QString privacyFieldCaption(Field field)
{
    const QString sheet = QString::fromUtf8(sheetDefs()[fieldDef(field).sheet].caption);
    switch (field) {
    case Field::memHintergrundSonstigesKategorie:
        return sheet + QStringLiteral(", Kategorie der Anfrage: Sonstiges");
    case Field::memHintergrundSonstigesSachverhalt:
        return sheet + QStringLiteral(", Grund der Anfrage: Sonstiges");
    case Field::memDokumentePerPost:
        return sheet + QStringLiteral(", per Post");
    default:
        return sheet;
    }
}

int lineAt(QStringView text, qsizetype position)
{
    int line = 1;
    const qsizetype end = qMin(position, text.size());
    for (qsizetype i = 0; i < end; ++i) {
        if (text[i] == u'\n' || (text[i] == u'\r' && (i + 1 >= text.size() || text[i + 1] != u'\n')))
            ++line;
    }
    return line;
}

qsizetype codePointOffset(QStringView text, qsizetype position)
{
    qsizetype lowSurrogates = 0;
    const qsizetype end = qMin(position, text.size());
    for (qsizetype i = 1; i < end; ++i) {
        if (text[i].isLowSurrogate() && text[i - 1].isHighSurrogate())
            ++lowSurrogates;
    }
    return position - lowSurrogates;
}
