// The quality of the patient-data check, measured on annotated clinical texts and on clean coding inquiries.
//
//   privacy_quality DOCUMENTS.jsonl [CLEAN.txt] [--verbose]
//
// DOCUMENTS.jsonl holds one document a line, an object with "id", "text" and "phi", a list of [start, end, label]
// spans with offsets in code points, end exclusive, as the GraSCCo_PHI corpus is laid out (the Graz Synthetic Clinical
// text Corpus with its annotations of protected health information: "GRASCCO – The First Publicly Shareable,
// Multiply-Alienated German Clinical Text Corpus", 2022; "De-Identifying GRASCCO – A Pilot Study for the
// De-Identification of the German Medical Text Project (GeMTeX) Corpus", 2024). The corpus is not part of this project;
// pass its path.
//
// Each document becomes the problem description of an inquiry and goes through the check as the window and the
// tool run it. Counted:
// - must be found: names of patients and relatives, identifiers, streets, postcodes, phone and fax numbers, e-mail
//   addresses, and dates that hold a day and a month; a span is found when a finding overlaps it;
// - a finding is wrong when it overlaps no annotated span of any label.
// CLEAN.txt (default: privacy-clean-inquiries.txt beside this file) holds coding inquiries without patient data,
// separated by lines of "---": every finding there is wrong, counted per 1,000 words.
#include "inquiry/Inquiry.h"
#include "privacy/PrivacyCheck.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

#ifndef LUMORA_BENCH_DIR
#define LUMORA_BENCH_DIR "."
#endif

namespace {

struct Annotation
{
    qsizetype begin; // UTF-16 units of the document
    qsizetype end;
    QString label;
};

// Where each UTF-16 unit of the inquiry's text (line breaks as CR LF) stands in the document.
QList<qsizetype> documentPositions(const QString& document, const QString& inquiryText)
{
    QList<qsizetype> map(inquiryText.size() + 1, document.size());
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < inquiryText.size() && j < document.size()) {
        const QChar c = document[j];
        const bool lineBreak = c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029);
        if (lineBreak && inquiryText[i] == u'\r') {
            map[i] = j;
            map[i + 1] = j;
            i += 2;
            j += (c == u'\r' && j + 1 < document.size() && document[j + 1] == u'\n') ? 2 : 1;
        } else {
            map[i++] = j++;
        }
    }
    return map;
}

// Code point offsets of the corpus as UTF-16 positions.
qsizetype utf16Position(const QString& text, qsizetype codePoints)
{
    qsizetype position = 0;
    for (qsizetype n = 0; n < codePoints && position < text.size(); ++n)
        position += (text[position].isHighSurrogate() && position + 1 < text.size()) ? 2 : 1;
    return position;
}

bool mustBeFound(const QString& label, QStringView text)
{
    static const QStringList labels = {"NAME_PATIENT", "NAME_RELATIVE", "ID",          "LOCATION_STREET",
                                       "LOCATION_ZIP", "CONTACT_PHONE", "CONTACT_FAX", "CONTACT_EMAIL"};
    if (labels.contains(label))
        return true;
    if (label != u"DATE")
        return false;
    // A day and a month: not a year alone, not a month and year ("05/2031", "März 2024").
    static const QRegularExpression dayMonth(
        QStringLiteral(
            R"(\d{1,2}\.\s*\d{1,2}\.?|\d{1,2}\.\s*\p{L}|\d{1,2}/\d{1,2}/|\d{4}-\d{2}-\d{2}|\p{L}+\s+\d{1,2}\.)"),
        QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression monthYear(QStringLiteral(R"(^\s*\d{1,2}[./]\d{2,4}\s*$)"));
    return dayMonth.match(text).hasMatch() && !monthYear.match(text).hasMatch();
}

struct Tally
{
    int total = 0;
    int hits = 0;
};

int wordCount(const QString& text)
{
    static const QRegularExpression word(QStringLiteral(R"(\S+)"));
    int n = 0;
    for (auto it = word.globalMatch(text); it.hasNext(); it.next())
        ++n;
    return n;
}

QString oneLine(QString text)
{
    text.replace(QRegularExpression(QStringLiteral(R"(\s+)")), QStringLiteral(" "));
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    const bool verbose = arguments.removeAll(QStringLiteral("--verbose")) > 0;
    if (arguments.isEmpty() || arguments.size() > 2) {
        std::fprintf(stderr, "usage: privacy_quality DOCUMENTS.jsonl [CLEAN.txt] [--verbose]\n");
        return 64;
    }
    QFile documents(arguments[0]);
    if (!documents.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(arguments[0]), qPrintable(documents.errorString()));
        return 2;
    }
    QTextStream out(stdout);

    QMap<QString, Tally> recall;    // by label
    QMap<QString, Tally> precision; // by category: findings, and how many of them are wrong (hits)
    int documentCount = 0;
    while (!documents.atEnd()) {
        const QByteArray line = documents.readLine().trimmed();
        if (line.isEmpty())
            continue;
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        const QString text = object.value(u"text").toString();
        const QString id = object.value(u"id").toString();
        QList<Annotation> annotations;
        for (const QJsonValue& value : object.value(u"phi").toArray()) {
            const QJsonArray a = value.toArray();
            annotations.append({utf16Position(text, a[0].toInt()), utf16Position(text, a[1].toInt()), a[2].toString()});
        }
        ++documentCount;

        Inquiry inquiry;
        inquiry.setText(Field::memProblembeschreibung, text);
        const QString& held = inquiry.text(Field::memProblembeschreibung);
        const QList<qsizetype> map = documentPositions(text, held);
        QList<Annotation> flags;
        for (const PrivacyFinding& finding : findPatientData(inquiry)) {
            const qsizetype begin = map[finding.position];
            const qsizetype end = qMax(begin + 1, map[finding.position + finding.size - 1] + 1);
            flags.append({begin, end, privacyCategoryKey(finding.category)});
        }
        for (const Annotation& flag : flags) {
            Tally& tally = precision[flag.label];
            ++tally.total;
            const bool wrong = std::none_of(annotations.cbegin(), annotations.cend(), [&](const Annotation& a) {
                return a.begin < flag.end && flag.begin < a.end;
            });
            if (wrong) {
                ++tally.hits;
                if (verbose)
                    out << "wrong " << id << " " << flag.label << ": "
                        << oneLine(text.mid(qMax<qsizetype>(0, flag.begin - 25),
                                            flag.begin - qMax<qsizetype>(0, flag.begin - 25)))
                        << "[[" << oneLine(text.mid(flag.begin, flag.end - flag.begin)) << "]]"
                        << oneLine(text.mid(flag.end, 20)) << "\n";
            }
        }
        for (const Annotation& a : annotations) {
            if (!mustBeFound(a.label, QStringView(text).mid(a.begin, a.end - a.begin)))
                continue;
            Tally& tally = recall[a.label];
            ++tally.total;
            const bool found = std::any_of(flags.cbegin(), flags.cend(),
                                           [&](const Annotation& f) { return f.begin < a.end && a.begin < f.end; });
            if (found)
                ++tally.hits;
            else if (verbose)
                out << "missed " << id << " " << a.label << ": "
                    << oneLine(text.mid(qMax<qsizetype>(0, a.begin - 30), a.begin - qMax<qsizetype>(0, a.begin - 30)))
                    << "[[" << oneLine(text.mid(a.begin, a.end - a.begin)) << "]]" << oneLine(text.mid(a.end, 20))
                    << "\n";
        }
    }

    out << "Documents: " << documentCount << "\n\nRecall of what must be found\n";
    Tally all;
    for (auto it = recall.cbegin(); it != recall.cend(); ++it) {
        out << QStringLiteral("  %1 %2 of %3  %4\n")
                   .arg(it.key(), -16)
                   .arg(it->hits, 4)
                   .arg(it->total, 4)
                   .arg(double(it->hits) / it->total, 0, 'f', 3);
        all.total += it->total;
        all.hits += it->hits;
    }
    out << QStringLiteral("  %1 %2 of %3  %4\n")
               .arg(QStringLiteral("all"), -16)
               .arg(all.hits, 4)
               .arg(all.total, 4)
               .arg(all.total ? double(all.hits) / all.total : 0.0, 0, 'f', 3);
    out << "\nWrong findings (overlapping no annotation)\n";
    Tally wrong;
    for (auto it = precision.cbegin(); it != precision.cend(); ++it) {
        out << QStringLiteral("  %1 %2 of %3  %4\n")
                   .arg(it.key(), -16)
                   .arg(it->hits, 4)
                   .arg(it->total, 4)
                   .arg(double(it->hits) / it->total, 0, 'f', 3);
        wrong.total += it->total;
        wrong.hits += it->hits;
    }
    out << QStringLiteral("  %1 %2 of %3  %4   precision %5\n")
               .arg(QStringLiteral("all"), -16)
               .arg(wrong.hits, 4)
               .arg(wrong.total, 4)
               .arg(wrong.total ? double(wrong.hits) / wrong.total : 0.0, 0, 'f', 3)
               .arg(wrong.total ? 1.0 - double(wrong.hits) / wrong.total : 1.0, 0, 'f', 3);

    const QString cleanPath =
        arguments.size() > 1 ? arguments[1] : QStringLiteral(LUMORA_BENCH_DIR "/privacy-clean-inquiries.txt");
    QFile clean(cleanPath);
    if (!clean.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(cleanPath), qPrintable(clean.errorString()));
        return 2;
    }
    const QStringList inquiries =
        QString::fromUtf8(clean.readAll()).split(QRegularExpression(QStringLiteral(R"(\n---+\n)")), Qt::SkipEmptyParts);
    int words = 0;
    int cleanFlags = 0;
    for (const QString& text : inquiries) {
        Inquiry inquiry;
        inquiry.setText(Field::memProblembeschreibung, text);
        words += wordCount(text);
        for (const PrivacyFinding& finding : findPatientData(inquiry)) {
            ++cleanFlags;
            out << "  clean text flagged: " << privacyCategoryKey(finding.category) << " „" << finding.text << "“\n";
        }
    }
    out << QStringLiteral("\nClean coding inquiries: %1, %2 words, %3 findings, %4 per 1,000 words\n")
               .arg(inquiries.size())
               .arg(words)
               .arg(cleanFlags)
               .arg(words ? 1000.0 * cleanFlags / words : 0.0, 0, 'f', 2);
    return 0;
}
