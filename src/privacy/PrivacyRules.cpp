#include "privacy/PrivacyRules.h"

#include "privacy/FirstNames.h"

#include <QSet>
#include <QString>

#include <array>
#include <vector>

namespace {

// Pieces of the patterns. A name word is capitalised ("Müller", "Müller-Lüdenscheidt", "O'Neill") or written in
// capitals ("TAMMLER"); initials are one or two capitals with a full stop ("E. M.").
const QString nameWord = QStringLiteral(R"((?:\p{Lu}[\p{Ll}'’]+(?:-\p{Lu}[\p{Ll}'’]+)*|\p{Lu}{2,}(?:-\p{Lu}{2,})*))");
const QString particle =
    QStringLiteral(R"((?:(?:von|van|de|du|di|da|del|della|le|la|zu|vom|ten|ter|DE|VON|VAN)[ \t]+)?)");
const QString initials = QStringLiteral(R"((?:\p{Lu}\.(?:[ \t]?\p{Lu}\.)?))");
const QString monthName = QStringLiteral(
    "(?:Januar|Jänner|Februar|März|April|Mai|Juni|Juli|August|September|Oktober|November|Dezember|Jan\\.|Feb\\.|"
    "Mär\\.|Mrz\\.|Apr\\.|Jun\\.|Jul\\.|Aug\\.|Sep\\.|Sept\\.|Okt\\.|Nov\\.|Dez\\.|"
    "(?:Jan|Feb|Mär|Apr|Jun|Jul|Aug|Sep|Sept|Okt|Nov|Dez)(?![\\p{L}.]))");
// Any full date: 14.02.2024, 14.2.24, 14.2., 10. 03. 2031, 23.04 2031, 6/7/1961, 2024-02-14, 3. März 2024.
const QString fullDate =
    QStringLiteral(R"((?:\d{1,2}\.[ \t]?\d{1,2}(?:\.(?:[ \t]?(?:\d{4}|\d{2})(?!\d))?|[ ]\d{4}(?!\d))|)"
                   R"(\d{1,2}/\d{1,2}/(?:\d{4}|\d{2})(?![\d/])|\d{4}-\d{2}-\d{2}(?!\d)|)"
                   R"(\d{1,2}\.[ \t]?)") +
    monthName + QStringLiteral(R"((?:[ \t]?\d{4})?))");
// A month and year of birth: 05/1948, 5.1948, Mai 1948; a year of birth: 1948.
const QString monthYear =
    QStringLiteral(R"((?:\d{1,2}[./]\d{4}|)") + monthName + QStringLiteral(R"([ \t]?\d{4}|(?:19|20)\d{2})(?!\d))");

// The words of a hit, split at blanks and commas, with their positions.
struct Word
{
    qsizetype position;
    QStringView text;
};
std::vector<Word> splitWords(QStringView text, qsizetype position, qsizetype size)
{
    std::vector<Word> result;
    qsizetype i = position;
    const qsizetype end = position + size;
    while (i < end) {
        while (i < end && (text[i].isSpace() || text[i] == u','))
            ++i;
        if (i >= end)
            break;
        qsizetype j = i;
        while (j < end && !text[j].isSpace() && text[j] != u',')
            ++j;
        result.push_back({i, text.mid(i, j - i)});
        i = j;
    }
    return result;
}

bool isInitials(QStringView word)
{
    return word.size() == 2 && word[0].isUpper() && word[1] == u'.';
}

bool isParticle(QStringView word)
{
    static const QSet<QString> particles = {"von", "van", "de",  "du",  "di",  "da", "del", "della", "le",
                                            "la",  "zu",  "vom", "ten", "ter", "DE", "VON", "VAN"};
    return particles.contains(word.toString());
}

// The last part of a compound: "Koch-Institut" → "Institut".
QStringView lastPart(QStringView word)
{
    const qsizetype dash = word.lastIndexOf(u'-');
    return dash < 0 ? word : word.mid(dash + 1);
}

// Words that follow "Frau" or "Herr" or a relation without being a name: roles, titles, forms of address.
bool isRoleWord(QStringView word)
{
    static const QSet<QString> roles = {
        "Kollege",
        "Kollegin",
        "Kollegen",
        "Dr",
        "Prof",
        "Professor",
        "Professorin",
        "Doktor",
        "Doktorin",
        "Oberarzt",
        "Oberärztin",
        "Chefarzt",
        "Chefärztin",
        "Arzt",
        "Ärztin",
        "Patient",
        "Patientin",
        "Pat",
        "Minister",
        "Ministerin",
        "Präsident",
        "Präsidentin",
        "Direktor",
        "Direktorin",
        "Vorsitzende",
        "Vorsitzender",
        "Gutachter",
        "Gutachterin",
        "Sachbearbeiter",
        "Sachbearbeiterin",
        "Rechtsanwalt",
        "Rechtsanwältin",
        "Geschäftsführer",
        "Geschäftsführerin",
        "Staatssekretär",
        "Staatssekretärin",
        "Senator",
        "Senatorin",
        "Bürgermeister",
        "Bürgermeisterin",
        "Pfarrer",
        "Pfarrerin",
        "Pastor",
        "Pastorin",
        "Mitte",
        "Anfang",
        "Ende",
        "Jahrgang",
        "Alter",
        "Und",
        "Oder",
        "Med",
        "Dipl",
        "PD",
        "OA",
        "CA",
        "OÄ",
        "Mag",
        "Kodierfachkraft",
        "Assistenzarzt",
        "Assistenzärztin",
        "Stationsarzt",
        "Stationsärztin",
        "Facharzt",
        "Fachärztin",
        "Oberärzte",
        "Schwester",
        "Pfleger",
        "Medizincontroller",
        "Medizincontrollerin",
        "Abgeordneter",
        "Abgeordnete",
        "Sie",
        "Ihr",
        "Ihre",
        "Ihnen",
        "Ihren",
        "Ihrem",
        "Ihres",
    };
    return roles.contains(word.toString());
}

// Nouns that end a name of an institution or an illness rather than a person's: "Elisabeth Krankenhaus", "Robert
// Koch-Institut", "Paul Ehrlich Stiftung".
bool isInstitutionWord(QStringView word)
{
    static const QSet<QString> nouns = {
        "Krankenhaus", "Klinik",  "Kliniken",     "Klinikum",   "Hospital", "Spital",   "Stift",    "Stiftung",
        "Haus",        "Heim",    "Zentrum",      "Apotheke",   "Schule",   "Kirche",   "Institut", "Universität",
        "Praxis",      "Syndrom", "Krankheit",    "Erkrankung", "Preis",    "Medaille", "Straße",   "Platz",
        "Weg",         "Allee",   "Gesellschaft", "Verband",    "Verlag",
    };
    return nouns.contains(lastPart(word).toString());
}

// The hit is the text after a word such as "Frau", "Tochter" or "Patientin". Keeps the first name word, and a
// second one when the first is a known first name or initials ("Frau Hannelore Specht", "Frau E. Müller"); refuses a
// role ("Frau Kollegin").
bool keepNames(QStringView text, qsizetype& position, qsizetype& size, bool firstNameRequired)
{
    const auto list = splitWords(text, position, size);
    if (list.empty())
        return false;
    std::size_t first = 0;
    while (first < list.size() && isParticle(list[first].text))
        ++first;
    if (first >= list.size())
        return false;
    const QStringView head = list[first].text;
    if (isRoleWord(head) || isInstitutionWord(head))
        return false;
    const bool headIsGiven = isFirstName(head) || isInitials(head);
    if (firstNameRequired && !headIsGiven)
        return false;
    std::size_t last = first;
    if (headIsGiven) {
        // A second first name ("Hans Peter Müller"), initials ("E. M."), and the surname after them.
        while (last + 1 < list.size() && !isInstitutionWord(list[last + 1].text) && !isRoleWord(list[last + 1].text) &&
               last - first < 3) {
            ++last;
            if (!isFirstName(list[last].text) && !isInitials(list[last].text) && !isParticle(list[last].text))
                break;
        }
    }
    const qsizetype end = list[last].position + list[last].text.size();
    position = list[0].position;
    size = end - position;
    return true;
}

bool salutationName(QStringView text, qsizetype& position, qsizetype& size)
{
    // "eine Frau Mitte 80", "der Herr" speak of someone, not to them.
    static const QRegularExpression generic(
        QStringLiteral(R"(\b(?:eine[rnm]?|die|der|den|dem|jede[rnm]?|junge[rn]?|ältere[rn]?|alte[rn]?|jährige[rn]?))"
                       R"([ \t]+(?:Frau|Herrn?|Fr\.|Hr\.)[ \t]+$)"),
        QRegularExpression::UseUnicodePropertiesOption);
    const QStringView before = text.mid(qMax<qsizetype>(0, position - 30), qMin<qsizetype>(30, position));
    if (generic.match(before).hasMatch())
        return false;
    return keepNames(text, position, size, false);
}

bool relativeName(QStringView text, qsizetype& position, qsizetype& size)
{
    return keepNames(text, position, size, true);
}

// After "Patientin", "Pat.", "Name:": a first name, initials, "Nachname, Vorname", a name in capitals, or any
// name when a colon stands between ("Patientin: Wendler").
bool patientName(QStringView text, qsizetype& position, qsizetype& size)
{
    const auto list = splitWords(text, position, size);
    if (list.empty())
        return false;
    const QStringView before = text.mid(qMax<qsizetype>(0, position - 3), qMin<qsizetype>(3, position));
    const bool afterColon = before.contains(u':');
    std::size_t first = 0;
    while (first < list.size() && isParticle(list[first].text))
        ++first;
    if (first >= list.size())
        return false;
    const QStringView head = list[first].text;
    if (isRoleWord(head) || isInstitutionWord(head))
        return false;
    // "Wendler, Ingrid": the word after the comma is a first name.
    const qsizetype headEnd = list[first].position + head.size();
    if (headEnd < text.size() && text[headEnd] == u',' && first + 1 < list.size() &&
        isFirstName(list[first + 1].text)) {
        position = list[0].position;
        size = list[first + 1].position + list[first + 1].text.size() - position;
        return true;
    }
    const bool capitals = head.size() >= 3 && head.toString().toUpper() == head;
    if (!afterColon && !capitals && !isFirstName(head) && !isInitials(head))
        return false;
    return keepNames(text, position, size, false);
}

// "Nachname, Vorname": the second word a known first name, the first no word of a letter's greeting.
bool surnameCommaFirstName(QStringView text, qsizetype& position, qsizetype& size)
{
    static const QSet<QString> greetings = {"Sehr",  "Liebe", "Lieber", "Hallo", "Danke", "Herr",  "Frau",
                                            "Grüße", "Gruß",  "Ja",     "Nein",  "Also",  "Bitte", "Guten"};
    const auto list = splitWords(text, position, size);
    if (list.size() < 2)
        return false;
    std::size_t first = 0;
    while (first < list.size() && isParticle(list[first].text))
        ++first;
    if (first + 1 >= list.size())
        return false;
    if (greetings.contains(list[first].text.toString()) || isRoleWord(list[first].text) ||
        isInstitutionWord(list[first].text) || !isFirstName(list[first + 1].text))
        return false;
    std::size_t last = first + 1;
    if (last + 1 < list.size() && isFirstName(list[last + 1].text))
        ++last;
    position = list[0].position;
    size = list[last].position + list[last].text.size() - position;
    return true;
}

// "Hannelore Specht": a known first name and a capitalised word that names no institution; not "St. Elisabeth
// Krankenhaus".
bool firstNameSurname(QStringView text, qsizetype& position, qsizetype& size)
{
    const auto list = splitWords(text, position, size);
    if (list.size() < 2 || !isFirstName(list[0].text))
        return false;
    const QStringView before = text.mid(qMax<qsizetype>(0, position - 7), qMin<qsizetype>(7, position));
    if (before.endsWith(u"St. ") || before.endsWith(u"Sankt ") || before.endsWith(u"St.") ||
        before.endsWith(u"Morbus "))
        return false;
    std::size_t last = 1;
    while (last < list.size() && isParticle(list[last].text))
        ++last;
    if (last >= list.size() || isInstitutionWord(list[last].text) || isRoleWord(list[last].text))
        return false;
    // "Hans Peter Müller": the second a first name too, the third the surname.
    if (isFirstName(list[last].text) && last + 1 < list.size() && !isInstitutionWord(list[last + 1].text))
        ++last;
    const qsizetype end = list[last].position + list[last].text.size();
    // "Hans Asperger-Syndrom", "Anna Müller-Stiftung" name an illness or an institution.
    if (end < text.size() && text[end] == u'-')
        return false;
    size = end - position;
    return true;
}

// "Oswin Tammler, geb. 9.11.47", "Wendler, Ingrid, * 28.05.1951": two or three name words right before a birth date or
// a case number, none of them a role or an institution.
bool nameBeforeBirthdate(QStringView text, qsizetype& position, qsizetype& size)
{
    const auto list = splitWords(text, position, size);
    if (list.size() < 2)
        return false;
    for (const Word& word : list) {
        if (isRoleWord(word.text) || isInstitutionWord(word.text))
            return false;
    }
    return true;
}

// A name after a doctor's titles or after "geb.": one word, or a first name and the surname.
bool plainName(QStringView text, qsizetype& position, qsizetype& size)
{
    return keepNames(text, position, size, false);
}

bool insuranceNumber(QStringView text, qsizetype& position, qsizetype& size)
{
    return insuranceCheckDigitValid(text.mid(position, size));
}

bool lookBackMatches(QStringView text, qsizetype position, qsizetype reach, const QRegularExpression& pattern)
{
    const qsizetype from = qMax<qsizetype>(0, position - reach);
    return pattern.match(text.mid(from, position - from)).hasMatch();
}

// A date is no patient's where it dates a rule, a catalogue, a law, a letter of a public body or a court's
// decision: "gültig ab 01.01.2025", "Urteil vom 19.06.2018 – B 1 KR 39/17 R", "Fassung vom 3. März 2024". The first
// and last day of a year with its year ("ab 01.01.2025", "bis 31.12.2024") are when catalogues and agreements take
// effect and end. Section numbers ("Kapitel 2.3.") are no dates.
bool patientDate(QStringView text, qsizetype& position, qsizetype& size)
{
    static const QRegularExpression numbers(QStringLiteral(R"(^(\d{1,2})\.[ \t]?(\d{1,2})(?:\.|[ ])[ \t]?(\d{2,4})?)"));
    static const QRegularExpression slashes(QStringLiteral(R"(^(\d{1,2})/(\d{1,2})/(\d{2,4})$)"));
    static const QRegularExpression iso(QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})$)"));
    const QStringView hit = text.mid(position, size);
    int day = 0;
    int month = 0;
    bool withYear = false;
    if (const auto m = iso.match(hit); m.hasMatch()) {
        day = m.captured(3).toInt();
        month = m.captured(2).toInt();
        withYear = true;
    } else if (const auto m = slashes.match(hit); m.hasMatch()) {
        day = m.captured(1).toInt();
        month = m.captured(2).toInt();
        withYear = true;
    } else if (const auto m = numbers.match(hit); m.hasMatch()) {
        day = m.captured(1).toInt();
        month = m.captured(2).toInt();
        withYear = !m.captured(3).isEmpty();
    } else {
        // "3. März 2024", "5. Nov"
        static const QStringList months = {"jan", "feb", "mär", "apr", "mai", "jun",
                                           "jul", "aug", "sep", "okt", "nov", "dez"};
        const qsizetype dot = hit.indexOf(u'.');
        day = hit.left(dot).toString().toInt();
        QString name = hit.mid(dot + 1).trimmed().left(3).toString().toLower();
        if (name == u"mrz" || name == u"jän")
            name = name == u"mrz" ? QStringLiteral("mär") : QStringLiteral("jan");
        month = int(months.indexOf(name)) + 1;
        withYear = hit.back().isDigit();
    }
    if (day < 1 || day > 31 || month < 1 || month > 12)
        return false;
    if (withYear && ((day == 1 && month == 1) || (day == 31 && month == 12)))
        return false;

    static const QRegularExpression section(
        QStringLiteral(R"((?:Kapitel|Kap\.|Abschnitt|Abs\.|Absatz|Punkt|Ziffer|Ziff\.|Nr\.|Nummer|Anlage|Anhang|)"
                       R"(Tabelle|Tab\.|Version|Seite|S\.|Randnummer|Rn\.|Rz\.|Teil|DKR|Schritt|Stufe|Grad)[ \t]*$)"),
        QRegularExpression::UseUnicodePropertiesOption);
    if (lookBackMatches(text, position, 20, section))
        return false;
    static const QRegularExpression reference(
        QStringLiteral(
            R"(\b(?:gültig|gilt|gelten|Gültigkeit|in Kraft|Inkrafttreten|Fassung|Stand|Version|Urteil|Urteils|)"
            R"(Beschluss|Beschlusses|Entscheidung|BSG|BGH|BVerwG|BVerfG|LSG|SG|Sozialgericht|Landessozialgericht|)"
            R"(Bundessozialgericht|Az\.|Aktenzeichen|BGBl|Bundesgesetzblatt|Bundesanzeiger|BAnz|Vereinbarung|)"
            R"(Verordnung|Gesetz|Gesetzes|Richtlinie|Richtlinien|Kodierrichtlinien|DKR|Katalog|Katalogs|)"
            R"(Rundschreiben|Schreiben|Mitteilung|veröffentlicht|Pressemitteilung|Empfehlung|Empfehlungen|Auslegung|)"
            R"(Klarstellung|Bekanntmachung|Änderung|Fortschreibung|Schlichtung|Schlichtungsausschuss|Bundesschiedsstelle|)"
            R"(Schiedsstelle|Ausgabe|Amtsblatt|Drucksache|FAQ)\b(?:(?!\.[ \t]+\p{Lu})[^\r\n]){0,50}$)"),
        QRegularExpression::UseUnicodePropertiesOption);
    if (lookBackMatches(text, position, 70, reference))
        return false;
    static const QRegularExpression courtFile(
        QStringLiteral(
            R"(^[ \t]*[,–—(-]?[ \t]*(?:Az\.?:?[ \t]*)?\p{Lu}[ \t]?\d{1,2}[ \t]\p{Lu}{1,3}[ \t]\d{1,4}/\d{2})"),
        QRegularExpression::UseUnicodePropertiesOption);
    if (courtFile.match(text.mid(position + size, 40)).hasMatch())
        return false;
    // "seit dem 1. Juli 2024 neu geregelt", "ab 1.4.2025 gilt": what follows says it dates a rule.
    static const QRegularExpression takesEffect(
        QStringLiteral(R"(^(?:(?!\.[ \t]+\p{Lu})[^\r\n]){0,40}?\b(?:gilt|gelten|gültig|in Kraft|geregelt|neu gefasst|)"
                       R"(geändert|eingeführt|veröffentlicht|verkündet|beschlossen|entschieden|außer Kraft)\b)"),
        QRegularExpression::UseUnicodePropertiesOption);
    if (takesEffect.match(text.mid(position + size, 60)).hasMatch())
        return false;
    return true;
}

bool highAge(QStringView text, qsizetype& position, qsizetype& size)
{
    qsizetype end = position;
    while (end < text.size() && text[end].isDigit())
        ++end;
    const int years = text.mid(position, end - position).toString().toInt();
    return years >= 90 && years <= 125 && size > 0;
}

// Seven digits and more are a number of the patient's unless they are an amount or a count, or the institution's
// own number (IK).
bool digitRun(QStringView text, qsizetype& position, qsizetype& size)
{
    static const QRegularExpression after(
        QStringLiteral(R"(^[ \t]*(?:€|EUR|Euro|Fälle|Fällen|Patienten|Behandlungsfälle|Einwohner|Versicherte|Menschen|)"
                       R"(Personen|Punkte|Mal|Stück))"),
        QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression before(
        QStringLiteral(R"((?:\bIK|IK-Nr\.?|Institutionskennzeichen|BSNR|€|EUR)[ \t:]*$)"),
        QRegularExpression::UseUnicodePropertiesOption);
    if (after.match(text.mid(position + size, 30)).hasMatch())
        return false;
    return !lookBackMatches(text, position, 30, before);
}

// A telephone number without a keyword: a leading 0 or +, at least seven digits, and the separators people write in
// numbers ("0431/556-20417", "(0431) 55 - 620", "+49 30 1234567").
bool bareTelephone(QStringView text, qsizetype& position, qsizetype& size)
{
    const QStringView hit = text.mid(position, size);
    int digits = 0;
    for (const QChar c : hit)
        digits += c.isDigit() ? 1 : 0;
    const bool separated = hit.contains(u'/') || hit.contains(u'-') || hit.contains(u'(') || hit.startsWith(u'+');
    return digits >= 7 && digits <= 15 && (separated || digits >= 10);
}

bool telephoneDigits(QStringView text, qsizetype& position, qsizetype& size)
{
    int digits = 0;
    for (const QChar c : text.mid(position, size))
        digits += c.isDigit() ? 1 : 0;
    return digits >= 6;
}

// A postcode and a town, not a number and a noun ("12000 Fälle").
bool postcodeTown(QStringView text, qsizetype& position, qsizetype& size)
{
    static const QSet<QString> counted = {
        "Euro",
        "EUR",
        "Fälle",
        "Fällen",
        "Patienten",
        "Patientinnen",
        "Einwohner",
        "Punkte",
        "Tage",
        "Tagen",
        "Stunden",
        "Minuten",
        "Behandlungsfälle",
        "Behandlungsfällen",
        "Versicherte",
        "Versicherten",
        "Mitglieder",
        "Kliniken",
        "Krankenhäuser",
        "Krankenhäusern",
        "Betten",
        "Menschen",
        "Personen",
        "Leistungen",
        "Datensätze",
        "Abrechnungen",
        "Stück",
        "Einheiten",
        "Kinder",
        "Frauen",
        "Männer",
        "Geburten",
        "Todesfälle",
        "Operationen",
        "Eingriffe",
        "Eingriffen",
        "Aufnahmen",
        "Fallzahlen",
        "Kodierungen",
        "Prüfungen",
        "Anfragen",
        "Jahre",
        "Jahren",
        "Schritte",
        "Zeichen",
        "Wörter",
        "Seiten",
        "Mal",
        "Kosten",
        "Belegungstage",
        "Pflegetage",
    };
    static const QRegularExpression countWords(QStringLiteral(R"((?:ca\.|etwa|rund|über|unter|von|bis|insgesamt|)"
                                                              R"(zwischen|mehr als|weniger als|nur|je|pro|à)[ \t]*$)"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    const auto list = splitWords(text, position, size);
    if (list.size() < 2 || counted.contains(list[1].text.toString()))
        return false;
    return !lookBackMatches(text, position, 15, countWords);
}

// Web addresses of public bodies and their catalogues are no patient's.
bool privateUrl(QStringView text, qsizetype& position, qsizetype& size)
{
    static const QRegularExpression publicSite(
        QStringLiteral(
            R"((?:^|[/.])(?:[\w-]+\.)*(?:bund\.de|bfarm\.de|dimdi\.de|g-drg\.de|inek\.de|g-ba\.de|)"
            R"(gesetze-im-internet\.de|bundesgesundheitsministerium\.de|bmg\.bund\.de|who\.int|)"
            R"(gkv-spitzenverband\.de|dkgev\.de|md-bund\.de|medizinischer-dienst\.de|awmf\.org|)"
            R"(sozialgerichtsbarkeit\.de|bsg\.bund\.de|europa\.eu|dguv\.de|kbv\.de|bundesaerztekammer\.de|)"
            R"(destatis\.de|rki\.de|pei\.de|iqwig\.de|iqtig\.org|dimdi\.de|juris\.de|talvor\.de|talvor\.org)(?:[/:?#]|$))"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return !publicSite.match(text.mid(position, size)).hasMatch();
}

std::vector<PrivacyRule> makeRules()
{
    using C = PrivacyCategory;
    using S = PrivacySeverity;
    const auto re = [](const QString& pattern) {
        return QRegularExpression(pattern, QRegularExpression::UseUnicodePropertiesOption);
    };
    const QString notAfterLetter = QStringLiteral(R"((?<![\p{L}\p{N}]))");
    const QString gap = QStringLiteral(R"([ \t]*(?:\r?\n)?[ \t]*)"); // blanks, perhaps one line break
    const char* nameSuggestion = "[Name]";
    const char* nameExplanation = "Vielleicht ein Name: prüfen Sie, ob er entfernt oder durch „[Name]“ ersetzt "
                                  "werden kann.";
    const char* doctorExplanation = "Vielleicht der Name einer Ärztin oder eines Arztes: prüfen Sie, ob die "
                                    "Anfrage ihn braucht.";
    const char* dateSuggestion = "Tag 1, am 3. Behandlungstag";
    const char* dateExplanation = "Vielleicht ein Datum der Behandlung: prüfen Sie, ob „Tag 1“ oder „am 3. "
                                  "Behandlungstag“ genügt. Für die Kodierung zählen Zeitspannen, nicht Daten.";
    const QString nameRun = particle + nameWord + QStringLiteral(R"((?:[ \t]+(?:)") + initials + "|" + particle +
                            nameWord + QStringLiteral(R"()){0,3})");
    const QString initialsRun = initials + QStringLiteral(R"((?:[ \t]?)") + nameWord + QStringLiteral(")?");

    std::vector<PrivacyRule> rules;
    const auto add = [&](C category, S severity, const QString& pattern, PrivacyValidator validator,
                         const char* suggestion, const char* explanation, bool numeric) {
        rules.push_back({category, severity, re(pattern), validator, suggestion, explanation, numeric});
        Q_ASSERT_X(rules.back().pattern.isValid(), "privacyRules", qPrintable(rules.back().pattern.errorString()));
    };

    // Contacts first: their digits and words are no date, no name.
    add(C::Email, S::Medium, QStringLiteral(R"((?<![\w.+-])[\w.+-]+@[\w-]+(?:\.[\w-]+)+)"), nullptr, "[E-Mail]",
        "Vielleicht eine E-Mail-Adresse: prüfen Sie, ob sie der Patientin, dem Patienten oder Angehörigen gehört.",
        false);
    add(C::Url, S::Medium, QStringLiteral(R"((?:https?://|www\.)[^\s<>"]*[^\s<>".,;:!?)\]])"), privateUrl,
        "[Internetadresse]", "Vielleicht eine private Internetadresse: prüfen Sie, ob sie in die Anfrage gehört.",
        false);

    // Numbers of the patient's.
    add(C::InsuranceNumber, S::High,
        notAfterLetter +
            QStringLiteral(R"((?:Krankenversichertennummer|Versichertennummer|Versicherten-?Nr\.?|Vers\.-?Nr\.?|)"
                           R"(KVNR|KV-Nr\.?|Versicherungsnummer)[ \t]*:?[ \t]*(?<hit>\p{Lu}[ ]?\d{4}[ ]?\d{4}[ ]?\d|)"
                           R"([\p{Lu}\d][\d ]{5,}\d))"),
        nullptr, "[Versichertennummer]",
        "Vielleicht die Krankenversichertennummer: prüfen Sie, ob sie entfernt werden kann.", true);
    add(C::InsuranceNumber, S::High, QStringLiteral(R"((?<![\p{L}\p{N}])\p{Lu}\d{9}(?![\p{L}\p{N}]))"), insuranceNumber,
        "[Versichertennummer]",
        "Vielleicht eine Krankenversichertennummer (die Prüfziffer stimmt): prüfen Sie, ob sie entfernt werden kann.",
        true);
    add(C::CaseNumber, S::High,
        notAfterLetter +
            QStringLiteral(R"((?:Fall-?Nr\.?|Fallnummer|Fall-Nummer|Fallnr\.?|Fall-ID|FN|Aufnahme-?Nr\.?|)"
                           R"(Aufnahmenummer|PID|Patienten-?ID|Patienten-?Nr\.?|Patientennummer|Pat\.-?Nr\.?|)"
                           R"(Pat\.-?ID|Labor-?Nr\.?|Labornummer|E-Nr\.?|Einsendenummer|Eingangsnummer|Eingangs-Nr\.?|)"
                           R"(Auftragsnummer|Auftrags-Nr\.?|Befundnummer|Befund-Nr\.?|Journal-?Nr\.?|Probennummer|)"
                           R"(Proben-Nr\.?|Episoden-?Nr\.?|Aktennummer|Akten-Nr\.?|Case-ID|MRN|Barcode)[ \t]*[:#]?)"
                           R"([ \t]*(?<hit>(?:\p{Lu}{1,3}-?)?\d(?:[ ./-]?\d){2,}))"),
        nullptr, "[Fallnummer]",
        "Vielleicht eine Fall-, Aufnahme- oder Labornummer: prüfen Sie, ob sie entfernt werden kann.", true);
    add(C::Birthdate, S::High,
        notAfterLetter +
            QStringLiteral(
                R"((?:geb\.(?:[ \t]*am)?|geboren(?:[ \t]+am)?|Geburtsdatum|Geb\.-?Datum|Geb\.|Geb\.-?Dat\.?|)"
                R"(GebDat|Geburtstag)[ \t]*:?[ \t]*(?<hit>)") +
            fullDate + "|" + monthYear + ")",
        nullptr, "Alter in Jahren", "Vielleicht ein Geburtsdatum: prüfen Sie, ob das Alter in Jahren genügt.", true);
    add(C::Birthdate, S::High,
        QStringLiteral(R"((?<![\p{L}\p{N}*])\*[ \t]?(?<hit>)") + fullDate + "|" + monthYear + ")", nullptr,
        "Alter in Jahren", "Vielleicht ein Geburtsdatum: prüfen Sie, ob das Alter in Jahren genügt.", true);
    add(C::Phone, S::Medium,
        notAfterLetter +
            QStringLiteral(
                R"((?:Tel\.?|Telefon|Tel\.-Nr\.?|Telefonnummer|Fax|Telefax|Faxnummer|Handy|Mobil|)"
                R"(Mobilnummer|Mobiltelefon|Rufnummer|erreichbar unter)(?![\p{L}])[ \t]*[:.]?[ \t]*(?:\p{L}+[ \t]+){0,3}?)"
                R"((?<hit>\+?\(?\d[\d /()–-]{3,}\d))"),
        telephoneDigits, "[Telefon]",
        "Vielleicht eine Telefon- oder Faxnummer: prüfen Sie, ob sie der Patientin, dem Patienten oder Angehörigen "
        "gehört.",
        true);
    add(C::Phone, S::Medium,
        QStringLiteral(R"((?<![\p{L}\p{N}.,/])(?<hit>(?:\+\d{2}[ ]?(?:\(0\)[ ]?)?\d{2,5}|\(0\d{2,5}\)|0\d{2,5}))"
                       R"((?:[ ]?[/–-][ ]?|[ ])\d{2,}(?:[ –-]{1,3}\d{2,})*)(?![\p{N}]|[.,]\d))"),
        bareTelephone, "[Telefon]",
        "Vielleicht eine Telefon- oder Faxnummer: prüfen Sie, ob sie der Patientin, dem Patienten oder Angehörigen "
        "gehört.",
        true);

    // Addresses: a street with its number (and the postcode and town after it), or a postcode and a town.
    const QString streetEnd = QStringLiteral(
        "(?:straße|strasse|str\\.|gasse|weg|platz|allee|ring|damm|ufer|pfad|steig|chaussee|kamp|stieg|twiete|"
        "promenade|graben|landstraße|markt)");
    add(C::Address, S::Medium,
        notAfterLetter + QStringLiteral(R"((?<hit>(?:(?:\p{Lu}[\p{Ll}ß]+[ \t-]+)?\p{Lu}[\p{Ll}ß-]*)") + streetEnd +
            QStringLiteral(R"(|\p{Lu}[\p{Ll}ß]+[ \t-]+(?:Straße|Str\.|Weg|Platz|Allee|Gasse|Ring|Damm|Landstraße))\.?)"
                           R"([ \t]*\d{1,4}[ \t]?[a-zA-Z]?(?![\p{L}\p{N}])(?:,?)") +
            gap + QStringLiteral(R"((?:(?:D|A|CH)-)?\d{4,5}[ \t]+\p{Lu}[\p{L}-]+)?))"),
        nullptr, "[Adresse]",
        "Vielleicht eine Anschrift: prüfen Sie, ob sie der Patientin, dem Patienten oder Angehörigen gehört.", true);
    add(C::Address, S::Medium,
        QStringLiteral(R"((?<![\p{L}\p{N}.,/-])(?<hit>(?:(?:D-)?\d{5}|(?:A|CH)-\d{4})[ \t]+\p{Lu}[\p{Ll}ß]+)"
                       R"((?:[ \t-]\p{Lu}[\p{Ll}ß]+)?)(?![\p{L}\p{N}]))"),
        postcodeTown, "[Ort]",
        "Vielleicht Postleitzahl und Ort: prüfen Sie, ob sie der Patientin, dem Patienten oder Angehörigen gehören.",
        true);

    // Names. A doctor named with a title weighs little; the sender's own name is left out by the scanner.
    add(C::Name, S::Low,
        notAfterLetter +
            QStringLiteral(R"((?:(?:Prof\.|Professor(?:in)?|Priv\.-Doz\.|Dr\.|Dres\.|med\.|dent\.|univ\.|mult\.|)"
                           R"(rer\.[ \t]?nat\.|phil\.|habil\.|Dipl\.-Med\.|Dipl\.-Psych\.)[ \t]*|)"
                           R"((?:PD|OA|OÄ|CA|CÄ|Oberarzt|Oberärztin|Chefarzt|Chefärztin|Stationsarzt|Stationsärztin|)"
                           R"(Assistenzarzt|Assistenzärztin|Fachärztin|Facharzt)[ \t]+){1,6}(?<hit>)") +
            "(?:" + initialsRun + "|" + nameRun + "))",
        plainName, nameSuggestion, doctorExplanation, false);
    add(C::Name, S::High,
        notAfterLetter + QStringLiteral(R"((?:Frau|Herrn?|Fr\.|Hr\.))") + gap + "(?<hit>(?:" + initialsRun + "|" +
            nameRun + "))",
        salutationName, nameSuggestion, nameExplanation, false);
    add(C::Name, S::High,
        notAfterLetter + QStringLiteral(R"((?:Pat\.|Patient(?:in|en)?|Patientenname|Name|Versicherte[rn]?)[ \t]*:?)") +
            gap + QStringLiteral(R"((?:(?:Frau|Herrn?|Fr\.|Hr\.)[ \t]+)?(?<hit>(?:)") + initialsRun + "|" + particle +
            nameWord + QStringLiteral(R"(,[ \t]+)") + nameWord + "|" + nameRun + "))",
        patientName, nameSuggestion, nameExplanation, false);
    add(C::Name, S::High,
        notAfterLetter +
            QStringLiteral(R"((?:Ehemann|Ehemannes|Ehefrau|Tochter|Sohn|Sohnes|Mutter|Vater|Bruder|Schwester|Enkel|)"
                           R"(Enkelin|Neffe|Nichte|Onkel|Tante|Lebensgefährte|Lebensgefährtin|Betreuer|Betreuerin|)"
                           R"(Partner|Partnerin|Gatte|Gattin|Angehörige[rn]?|Kind|Freundin|Freund|Nachbarin|Nachbar))"
                           R"([ \t]*:?[ \t]+(?<hit>)") +
            nameRun + ")",
        relativeName, nameSuggestion, nameExplanation, false);
    add(C::Name, S::High,
        notAfterLetter + "(?<hit>" + particle + nameWord + QStringLiteral(R"((?:,?[ \t]+)") + particle + nameWord +
            QStringLiteral(R"(){1,2})[ \t]*,?[ \t]*\(?[ \t]*(?:geb\.|geboren|Geburtsdatum|\*[ \t]?\d|FN|Fall-?Nr|)"
                           R"(Fallnummer|Pat\.-?Nr|PID)(?![\p{L}]))"),
        nameBeforeBirthdate, nameSuggestion, nameExplanation, false);
    add(C::Name, S::High,
        notAfterLetter + QStringLiteral(R"(geb\.[ \t]+(?<hit>)") + particle + nameWord +
            QStringLiteral(R"()(?![ \t]*am\b))"),
        plainName, nameSuggestion, nameExplanation, false);
    add(C::Name, S::High,
        notAfterLetter + "(?<hit>" + particle + nameWord + QStringLiteral(R"(,[ \t]+)") + nameWord +
            QStringLiteral(R"((?:[ \t]+)") + nameWord + ")?)",
        surnameCommaFirstName, nameSuggestion, nameExplanation, false);
    add(C::Name, S::High,
        notAfterLetter + "(?<hit>" + nameWord + QStringLiteral(R"((?:[ \t]+)") + particle + nameWord +
            QStringLiteral("){1,2})"),
        firstNameSurname, nameSuggestion, nameExplanation, false);

    // Dates, ages and long numbers last: what is left of the digits.
    add(C::Date, S::Medium, QStringLiteral(R"((?<![\p{L}\p{N}.,/])(?<hit>)") + fullDate + ")", patientDate,
        dateSuggestion, dateExplanation, true);
    add(C::Age, S::Low,
        QStringLiteral(R"((?<![\p{N}.,])(?<hit>\d{2,3})(?:[ \t]*-?[ \t]*(?:jährige[nmrs]?|jährig|Jahre[ \t]+alt|)"
                       R"(J\.|Jahren\b|LJ\b|Lebensjahr)|\.[ \t]*Lebensjahr))"),
        highAge, "≥ 90", "Ein Alter von 90 Jahren und mehr macht Menschen erkennbar: prüfen Sie, ob „≥ 90“ genügt.",
        true);
    add(C::Age, S::Low,
        notAfterLetter + QStringLiteral(R"((?:Alter|im Alter von|Alter von)[ \t]*:?[ \t]*(?<hit>\d{2,3})(?![\p{N}]))"),
        highAge, "≥ 90", "Ein Alter von 90 Jahren und mehr macht Menschen erkennbar: prüfen Sie, ob „≥ 90“ genügt.",
        true);
    add(C::CaseNumber, S::High, QStringLiteral(R"((?<![\p{L}\p{N}.,])(?<hit>\d{7,})(?![\p{N}]|,\d))"), digitRun,
        "[Nummer]", "Vielleicht eine Nummer der Patientin oder des Patienten: prüfen Sie, ob sie entfernt werden kann.",
        true);
    return rules;
}

std::vector<QRegularExpression> makeNeutralPatterns()
{
    const QStringList patterns = {
        // ICD-10-GM: E11.90, I10, U07.1!, M54.5-, G82.22+ (not a longer run of digits)
        QStringLiteral(R"((?<![\p{L}\p{N}])[A-Z]\d{2}(?:\.\d{1,2}|\.-)?[+*!†#-]?(?![\p{N}]|\.\d))"),
        // OPS: 5-831.0, 8-98f.20, 1-63
        QStringLiteral(R"((?<![\p{L}\p{N}.-])[1-9]-\d{2}[\da-z]?(?:\.[\da-z]{1,2})?(?![\p{N}]))"),
        // DRG (F62C), PEPP (PA04A, TA19Z), ZE (ZE130.01, ZE2024-12.05)
        QStringLiteral(R"((?<![\p{L}\p{N}])(?:[A-Z]\d{2}[A-Z]|[A-Z]{2}\d{2}[A-Z])(?![\p{L}\p{N}]))"),
        QStringLiteral(R"((?<![\p{L}\p{N}])ZE(?:20\d\d-)?\d{1,4}(?:\.\d{1,2})*)"),
        // § references: § 301 Abs. 3 SGB V, §§ 17b, 275c
        QStringLiteral(
            R"(§§?[ \t]*\d+[a-z]?(?:[ \t]*(?:,|und|Abs\.|Absatz|S\.|Satz|Nr\.|Nummer|Ziff\.|Ziffer|bis)[ \t]*)"
            R"(\d+[a-z]?)*)"),
        // Amounts: 1.234,56 €, EUR 500, 3.000 Euro
        QStringLiteral(R"((?:\d{1,3}(?:\.\d{3})+|\d+)(?:,\d{1,2}|,-)?[ \t]?(?:€|EUR\b|Euro\b))"),
        QStringLiteral(R"((?:€|EUR)[ \t]?\d[\d.]*(?:,\d{1,2})?)"),
        // Lab values and measurements: 7,2 mmol/l, 38.5 °C, 120 mg
        QStringLiteral(R"((?i)\d+(?:[.,]\d+)?[ \t]?(?:mg/dl|mg/l|g/dl|g/l|mmol/l|µmol/l|umol/l|µg/l|µg/dl|ng/ml|)"
                       R"(pg/ml|u/l|iu/l|ie/l|mval/l|mmhg|%|/µl|/nl|g/l|t/l|gpt/l|tpt/l|ml/min|l/min|ml/h|ml/kg|)"
                       R"(mg/kg|µg/kg|ml|mg|µg|kg|g|cm|mm|°c|bpm|/min|mosmol/kg|ie|i\.e\.)(?![\p{L}]))"),
        // Court file numbers: B 1 KR 39/17 R
        QStringLiteral(R"(\p{Lu}[ \t]?\d{1,2}[ \t]\p{Lu}{1,3}[ \t]\d{1,4}/\d{2}(?:[ \t]?\p{Lu}{1,2}\b)?)"),
    };
    std::vector<QRegularExpression> result;
    for (const QString& pattern : patterns) {
        result.emplace_back(pattern, QRegularExpression::UseUnicodePropertiesOption);
        Q_ASSERT_X(result.back().isValid(), "neutralPatterns", qPrintable(result.back().errorString()));
    }
    return result;
}

} // namespace

std::span<const PrivacyRule> privacyRules()
{
    static const std::vector<PrivacyRule> rules = makeRules();
    return rules;
}

std::span<const QRegularExpression> neutralPatterns()
{
    static const std::vector<QRegularExpression> patterns = makeNeutralPatterns();
    return patterns;
}

bool insuranceCheckDigitValid(QStringView number)
{
    if (number.size() != 10 || number[0] < u'A' || number[0] > u'Z')
        return false;
    const int letter = number[0].unicode() - u'A' + 1;
    std::array<int, 10> digits{letter / 10, letter % 10};
    for (int i = 1; i <= 9; ++i) {
        if (!number[i].isDigit() || number[i].unicode() > u'9')
            return false;
        if (i <= 8)
            digits[i + 1] = number[i].unicode() - u'0';
    }
    int sum = 0;
    for (int i = 0; i < 10; ++i) {
        const int product = digits[i] * (i % 2 == 0 ? 1 : 2);
        sum += product / 10 + product % 10;
    }
    return sum % 10 == number[9].unicode() - u'0';
}
