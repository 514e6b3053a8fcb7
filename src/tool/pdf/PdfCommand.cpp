#include "core/FileIdentity.h"
#include "core/LumoraError.h"
#include "file/InquiryWriter.h"
#include "inquiry/Inquiry.h"
#include "print/PdfExport.h"
#include "tool/ToolCommand.h"
#include "tool/pdf/PdfIntoFolder.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <initializer_list>

namespace {

// "all", a sheet number N or a range A-B of the sheets 1 to 7.
SheetRange parseSheets(const QString& text)
{
    if (text == u"all") {
        return SheetRange{1, 7};
    }
    static const QRegularExpression pattern(QStringLiteral("^([1-7])(?:-([1-7]))?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (match.hasMatch()) {
        const int from = match.captured(1).toInt();
        const int to = match.hasCaptured(2) ? match.captured(2).toInt() : from;
        if (from <= to) {
            return SheetRange{from, to};
        }
    }
    throw UsageError(QStringLiteral("--sheets erwartet all, ein Blatt N oder einen Bereich A-B der Blätter 1 bis 7, "
                                    "nicht \"%1\".")
                         .arg(text));
}

// The first argument that looks like an option and is none of ours, as the user wrote it, or an empty string. The
// parser's unknownOptionNames() cannot name it so: it gives names without their dashes and values ("farbe" for
// "--farbe=rot"), splits "-ab" into "a" and "b", takes "--" for the end of the options and "--pdfa=ja" for a switch
// given a value, neither of which it counts as unknown.
QString unknownOption(const QStringList& arguments)
{
    const auto isOneOf = [](const QString& argument, std::initializer_list<const char16_t*> names) {
        return std::any_of(names.begin(), names.end(), [&argument](const char16_t* name) { return argument == name; });
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (isOneOf(argument, {u"--sheets", u"--out-dir"})) {
            ++i; // its value, whatever it looks like
        } else if (argument.startsWith(u'-') && argument != u"-" &&
                   !isOneOf(argument, {u"--pdfa", u"--embed", u"--overwrite"}) && !argument.startsWith(u"--sheets=") &&
                   !argument.startsWith(u"--out-dir=")) {
            return argument;
        }
    }
    return {};
}

} // namespace

// Prints FILE as the window's print command would, sheets without input left out, to the PDF file OUT (A4 at
// 600 dpi), or PDF/A-1b for archiving with --pdfa, or PDF/A-3b that carries the inquiry file as its attachment
// "anfrage.xml" with --embed, so that the copy kept says which inquiry it shows; with --out-dir DIR each of the files
// given into DIR. Nothing is written unless FILE was read completely and holds something to print; a PDF that fails
// midway leaves the file that was there before.
int runPdf(const QStringList& arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption sheetsOption(QStringLiteral("sheets"), QString(), QStringLiteral("S"));
    const QCommandLineOption pdfAOption(QStringLiteral("pdfa"));
    const QCommandLineOption embedOption(QStringLiteral("embed"));
    const QCommandLineOption outDirOption(QStringLiteral("out-dir"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption overwriteOption(QStringLiteral("overwrite"));
    parser.addOptions({sheetsOption, pdfAOption, embedOption, outDirOption, overwriteOption});
    // The parser takes the program's name first.
    const bool parsed = parser.parse(QStringList{QStringLiteral("pdf")} + arguments);
    if (const QString unknown = unknownOption(arguments); !unknown.isEmpty()) {
        throw UsageError(QStringLiteral("unbekannte Option \"%1\".").arg(unknown));
    }
    if (!parsed) {
        // All it refuses besides unknown options is an option that takes a value at the end, without it.
        throw UsageError(QStringLiteral("%1 erwartet einen Wert.").arg(arguments.back()));
    }
    SheetRange range;
    for (const QString& sheets : parser.values(sheetsOption)) {
        range = parseSheets(sheets);
    }
    const bool pdfA = parser.isSet(pdfAOption);
    PdfOptions options = a4PdfOptions();
    if (pdfA) {
        options.version = QPagedPaintDevice::PdfVersion_A1b;
    }
    const QStringList files = parser.positionalArguments();
    if (parser.isSet(outDirOption)) {
        if (files.isEmpty()) {
            throw UsageError(QStringLiteral("pdf --out-dir erwartet mindestens eine Anfragedatei."));
        }
        return printIntoFolder(files, parser.values(outDirOption).constLast(), parser.isSet(overwriteOption), range,
                               options, parser.isSet(embedOption));
    }
    if (files.size() != 2) {
        throw UsageError(QStringLiteral("pdf erwartet eine Anfragedatei und eine PDF-Datei."));
    }
    // Printing over the inquiry would destroy it.
    if (isSameFile(files[0], files[1])) {
        throw UsageError(QStringLiteral("Die PDF-Datei \"%1\" ist die Anfragedatei selbst.").arg(files[1]));
    }

    Inquiry inquiry;
    if (const int status = openInquiry(inquiry, files[0]); status != ExitDone) {
        return status;
    }
    if (parser.isSet(embedOption)) {
        attachInquiry(options, inquiry, files[0]);
    }
    try {
        if (exportPdf(inquiry, files[1], range, systemClock(), options) == 0) {
            printError(nothingToPrintMessage());
            return ExitFindings;
        }
    } catch (const LumoraError& error) {
        printError(error.message());
        return ExitFailed;
    }
    return ExitDone;
}
