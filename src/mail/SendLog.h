#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// One e-mail handed to the mail program.
struct SendLogEntry
{
    QDateTime sentAt;   // with its offset from UTC
    QString sentAtText; // as the log holds it (read() only): a line not written by this program may hold anything
    QString recipient;
    QString filePath; // the saved inquiry the attachment was copied from
    QString sha256;   // of the attached copy, 64 lower-case hex digits
    QString institution;
};

// "versand.csv" in the program's data folder, beside the recovery folder: one line for every e-mail the mail program
// took, to answer later whether an inquiry went out, when, to whom and in which version. A line is only ever
// appended, in one write, and synced to the disk before the send counts as recorded; the file is never rewritten,
// so a log this program cannot read (edited by hand, of a newer version) loses nothing.
//
// UTF-8 with a byte order mark and ";" between fields, as spreadsheets in German expect; a header line first; fields
// holding ";", a quote, a line break or blanks at their ends are quoted, with quotes doubled; CR LF ends a line.
class SendLog
{
public:
    static QString defaultPath();

    explicit SendLog(QString path = defaultPath());

    // Appends entry. The failure's description, or nullopt.
    std::optional<QString> append(const SendLogEntry& entry) const;

    // The entries, oldest first; nullopt with the reason in *error when the log cannot be read. A missing log has no
    // entries. A line this program did not write keeps what it holds, in the fields it has.
    std::optional<QList<SendLogEntry>> read(QString* error) const;

    QString path() const { return m_path; }

    // The fields of one record as written, and back.
    static QByteArray record(const QStringList& fields);
    static QList<QStringList> parse(const QString& text);

private:
    QString m_path;
};
