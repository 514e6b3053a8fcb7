#include "mail/SendLog.h"

#include "core/DiskSync.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

namespace {

const QStringList header{QStringLiteral("Zeitpunkt"), QStringLiteral("Empfänger"), QStringLiteral("Datei"),
                         QStringLiteral("SHA-256"), QStringLiteral("Institution")};

QString quoted(const QString& field)
{
    const bool plain = !field.contains(QLatin1Char(';')) && !field.contains(QLatin1Char('"')) &&
                       !field.contains(QLatin1Char('\n')) && !field.contains(QLatin1Char('\r')) &&
                       field.trimmed() == field;
    if (plain) {
        return field;
    }
    return QLatin1Char('"') + QString(field).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString readError(const QString& path, const QString& reason)
{
    return QStringLiteral("Das Versandprotokoll %1 lässt sich nicht lesen: %2")
        .arg(QDir::toNativeSeparators(path), reason);
}

} // namespace

QString SendLog::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/versand.csv");
}

SendLog::SendLog(QString path) : m_path(std::move(path)) {}

QByteArray SendLog::record(const QStringList& fields)
{
    QStringList written;
    for (const QString& field : fields) {
        written << quoted(field);
    }
    return written.join(QLatin1Char(';')).toUtf8() + "\r\n";
}

QList<QStringList> SendLog::parse(const QString& text)
{
    QList<QStringList> records;
    QStringList fields;
    QString field;
    bool inQuotes = false;
    bool any = false; // the record has begun
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (inQuotes) {
            if (c == QLatin1Char('"') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                inQuotes = false;
            } else {
                field += c;
            }
            continue;
        }
        if (c == QLatin1Char('"')) {
            inQuotes = true;
            any = true;
        } else if (c == QLatin1Char(';')) {
            fields << field;
            field.clear();
            any = true;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
                ++i;
            }
            if (any || !field.isEmpty()) {
                records << (fields << field);
            }
            fields.clear();
            field.clear();
            any = false;
        } else {
            field += c;
            any = true;
        }
    }
    if (any || !field.isEmpty()) {
        records << (fields << field);
    }
    return records;
}

std::optional<QString> SendLog::append(const SendLogEntry& entry) const
{
    const QFileInfo info(m_path);
    if (info.exists() && !info.isFile()) {
        return QStringLiteral("%1 ist keine Datei.").arg(QDir::toNativeSeparators(m_path));
    }
    QDir().mkpath(info.absolutePath());
    QByteArray bytes;
    QFile file(m_path);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        bytes = "\xEF\xBB\xBF" + record(header);
    } else if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        return file.errorString();
    } else if (file.size() > 0) {
        // A last line without its end (a crash while it was written, an editor) must not take the new line in.
        QFile existing(m_path);
        if (existing.open(QIODevice::ReadOnly) && existing.seek(existing.size() - 1)) {
            char last = 0;
            if (existing.getChar(&last) && last != '\n') {
                bytes = "\r\n";
            }
        }
    }
    bytes += record({entry.sentAt.toString(Qt::ISODate), entry.recipient, QDir::toNativeSeparators(entry.filePath),
                     entry.sha256, entry.institution});
    std::optional<QString> failure = writeAll(file, bytes);
    if (!failure) {
        failure = flushFile(file);
    }
    if (!failure) {
        failure = syncToDisk(file);
    }
    file.close();
    if (!failure && file.error() != QFileDevice::NoError) {
        failure = file.errorString();
    }
    return failure;
}

std::optional<QList<SendLogEntry>> SendLog::read(QString* error) const
{
    QList<SendLogEntry> entries;
    QFile file(m_path);
    if (!file.exists()) {
        return entries;
    }
    if (!QFileInfo(m_path).isFile()) {
        *error = readError(m_path, QStringLiteral("es ist keine Datei."));
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        *error = readError(m_path, file.errorString());
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *error = readError(m_path, file.errorString());
        return std::nullopt;
    }
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bytes.remove(0, 3);
    }
    const QString text = QString::fromUtf8(bytes);
    if (text.toUtf8() != bytes) {
        *error = readError(m_path, QStringLiteral("sie ist nicht in UTF-8 geschrieben."));
        return std::nullopt;
    }
    QList<QStringList> records = parse(text);
    if (!records.isEmpty() && records.first() == header) {
        records.removeFirst();
    }
    for (const QStringList& fields : records) {
        SendLogEntry entry;
        entry.sentAtText = fields.value(0);
        entry.sentAt = QDateTime::fromString(entry.sentAtText, Qt::ISODate);
        entry.recipient = fields.value(1);
        entry.filePath = QDir::fromNativeSeparators(fields.value(2));
        entry.sha256 = fields.value(3);
        entry.institution = fields.value(4);
        entries << entry;
    }
    return entries;
}
