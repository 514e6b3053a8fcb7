#include "help/uFillAusfuellHinweis.h"

#include "core/LumoraError.h"
#include "help/RtfReader.h"

#include <QFile>
#include <QTextEdit>

void AddAusfuellHinweisLines(QStringList& lines)
{
    QFile file(QStringLiteral(":/src/help/resources/Ausfuellhinweis.rtf"));
    if (!file.open(QIODevice::ReadOnly)) {
        throw LumoraError(QStringLiteral("Die Ausfüllhinweise fehlen im Programm."));
    }
    QList<QByteArray> rawLines = file.readAll().split('\n');
    if (!rawLines.isEmpty() && rawLines.last().isEmpty()) {
        rawLines.removeLast(); // the empty rest after the last line end
    }
    for (QByteArray& line : rawLines) {
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        // Latin-1 keeps every byte as it is, so the lines go back to the reader unchanged.
        lines.append(QString::fromLatin1(line));
    }
}

void FillAusfuellHinweis(QTextEdit* view)
{
    QStringList lines;
    AddAusfuellHinweisLines(lines);
    QByteArray rtf;
    for (const QString& line : std::as_const(lines)) {
        rtf += line.toLatin1();
        rtf += "\r\n";
    }
    if (!readRtf(rtf, view->document())) {
        throw LumoraError(QStringLiteral("Die Ausfüllhinweise sind kein RTF-Dokument."));
    }
    // The view's cursor was pushed along by the text inserted in front of it; the document is read from the top.
    view->moveCursor(QTextCursor::Start);
}
