#include "file/PrintableText.h"
#include "inquiry/Inquiry.h"
#include "privacy/PrivacyCheck.h"
#include "tool/ToolCommand.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace {

// A string as JSON, quoted and escaped.
QByteArray jsonString(const QString& text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

// The words found on one line, without the control characters that could steer a terminal.
QString shownText(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return printableText(text);
}

} // namespace

// What in the free texts of each file may be patient data: a line for people, or with --json an array of
// {"file", "field", "start", "length", "category", "severity", "text"}, start and length in code points of the
// field's value as json shows it. A file that could not be read gets no findings.
int runPrivacy(const QStringList& arguments)
{
    QStringList files;
    bool json = false;
    for (const QString& argument : arguments) {
        if (argument == u"--json") {
            json = true;
        } else if (argument.startsWith(u"--")) {
            throw UsageError(QStringLiteral("privacy kennt die Option %1 nicht.").arg(printableText(argument)));
        } else {
            files.append(argument);
        }
    }
    if (files.isEmpty()) {
        throw UsageError(QStringLiteral("privacy erwartet mindestens eine Datei."));
    }

    int status = ExitDone;
    QList<QByteArray> objects;
    for (const QString& fileName : files) {
        Inquiry inquiry;
        const int opened = openInquiry(inquiry, fileName);
        status = std::max(status, opened);
        if (opened == ExitFailed) {
            continue;
        }
        const QList<PrivacyFinding> findings = findPatientData(inquiry);
        if (!findings.isEmpty()) {
            status = std::max<int>(status, ExitFindings);
        }
        for (const PrivacyFinding& finding : findings) {
            if (json) {
                objects.append("{\"file\": " + jsonString(fileName) +
                               ", \"field\": " + jsonString(fieldName(finding.field)) +
                               ", \"start\": " + QByteArray::number(finding.start) +
                               ", \"length\": " + QByteArray::number(finding.length) +
                               ", \"category\": " + jsonString(privacyCategoryKey(finding.category)) +
                               ", \"severity\": " + jsonString(privacySeverityKey(finding.severity)) +
                               ", \"text\": " + jsonString(finding.text) + "}");
            } else {
                const QString line = QStringLiteral("%1: %2, Zeile %3: %4 „%5“\n")
                                         .arg(printableText(fileName), privacyFieldCaption(finding.field))
                                         .arg(lineAt(inquiry.text(finding.field), finding.position))
                                         .arg(privacyCategoryCaption(finding.category), shownText(finding.text));
                writeOut(line.toUtf8());
            }
        }
    }
    if (json) {
        writeOut(objects.isEmpty() ? QByteArray("[]\n") : "[\n  " + objects.join(",\n  ") + "\n]\n");
    }
    return status;
}
