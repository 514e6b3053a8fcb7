#include "form/AnfrageNotebook.h"
#include "form/LumoraError.h"
#include "print/PdfExport.h"
#include "tool/ToolCommand.h"

#include <QRegularExpression>

namespace {

// "all", a sheet number N or a range A-B of the sheets 1 to 7.
SheetRange parseSheets(const QString& text)
{
    if (text == u"all")
        return SheetRange{1, 7};
    static const QRegularExpression pattern(QStringLiteral("^([1-7])(?:-([1-7]))?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (match.hasMatch()) {
        const int from = match.captured(1).toInt();
        const int to = match.hasCaptured(2) ? match.captured(2).toInt() : from;
        if (from <= to)
            return SheetRange{from, to};
    }
    throw UsageError(QStringLiteral("--sheets erwartet all, ein Blatt N oder einen Bereich A-B der Blätter 1 bis 7, "
                                    "nicht \"%1\".")
                         .arg(text));
}

} // namespace

// Prints FILE as the window's print command would, sheets without input left out, to the PDF file OUT (A4 at
// 600 dpi). Nothing is written unless FILE was read completely.
int runPdf(const QStringList& arguments)
{
    QStringList files;
    SheetRange range;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == u"--sheets") {
            if (++i == arguments.size())
                throw UsageError(QStringLiteral("--sheets erwartet einen Wert."));
            range = parseSheets(arguments[i]);
        } else if (argument.startsWith(u"--sheets=")) {
            range = parseSheets(argument.mid(9));
        } else if (argument.startsWith(u"--")) {
            throw UsageError(QStringLiteral("unbekannte Option \"%1\".").arg(argument));
        } else {
            files.append(argument);
        }
    }
    if (files.size() != 2)
        throw UsageError(QStringLiteral("pdf erwartet eine Anfragedatei und eine PDF-Datei."));

    AnfrageNotebook notebook;
    if (const int status = openInquiry(notebook, files[0]); status != ExitDone)
        return status;
    try {
        exportPdf(notebook, files[1], range);
    } catch (const LumoraError& error) {
        printError(error.message());
        return ExitFailed;
    }
    return ExitDone;
}
