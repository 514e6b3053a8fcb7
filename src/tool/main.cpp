// lumora-tool: looks into inquiry files without the window, with the same library as the window.

#include "core/GermanLocale.h"
#include "core/LumoraError.h"
#include "tool/PdfModuleLoader.h"
#include "tool/ToolCommand.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>
#include <iterator>
#include <memory>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

namespace {

PdfModuleLoader pdfModule;

int runPdfInModule(const QStringList& arguments)
{
    QString usageMessage;
    const int status = pdfModule.run(arguments, usageMessage);
    if (status == ExitUsage) {
        throw UsageError(usageMessage);
    }
    return status;
}

// To add a command: a run function (in its own file beside this one, declared in ToolCommand.h) and a line here.
constexpr ToolCommand commands[] = {
    {"json", "FILE", "die Felder nach dem Öffnen von FILE als JSON auf stdout", ToolNeeds::Files, runJson},
    {"normalize", "IN OUT", "IN öffnen und als OUT im Layout des Programms speichern", ToolNeeds::Files, runNormalize},
    {"check", "FILE...", "die Meldung der Pflichtfeldprüfung für jede Datei auf stdout", ToolNeeds::Files, runCheck},
    {"privacy", "[--json] FILE...", "mögliche Patientendaten in den Freitexten jeder Datei auf stdout",
     ToolNeeds::Files, runPrivacy},
    {"pdf", "FILE OUT [--sheets S] [--pdfa]",
     "FILE als PDF-Datei OUT drucken (A4, 600 dpi); S: all, N oder A-B; --pdfa: PDF/A-1b zum Archivieren",
     ToolNeeds::Painting, runPdfInModule},
};

QString usage()
{
    QString text = QStringLiteral("Aufruf: lumora-tool BEFEHL ARGUMENTE...\n\nBefehle:\n");
    for (const ToolCommand& command : commands) {
        const QString synopsis =
            QStringLiteral("%1 %2").arg(QString::fromUtf8(command.name), QString::fromUtf8(command.arguments));
        text += QStringLiteral("  %1  %2\n").arg(synopsis, -24).arg(QString::fromUtf8(command.summary));
    }
    text += QStringLiteral("\nExit-Status: 0 erledigt, 1 Befund (Pflichtfelder leer, fremdes Dateiformat,\n"
                           "nichts zu drucken), 2 Datei nicht lesbar oder nicht schreibbar, 64 falscher Aufruf.");
    return text;
}

int usageError(const QString& message)
{
    printError(QStringLiteral("lumora-tool: %1\n\n%2").arg(message, usage()));
    return ExitUsage;
}

// Qt's notes about the platform (fonts, runtime folder) are no business of the tool's user: stderr carries the
// tool's own messages only, so that scripts can take them as they are.
void quietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        printError(message);
    }
}

// The command named first, if there is one of that name.
const ToolCommand* commandNamed(const QString& name)
{
    const auto command = std::find_if(std::begin(commands), std::end(commands),
                                      [&name](const ToolCommand& c) { return name == QLatin1String(c.name); });
    return command == std::end(commands) ? nullptr : command;
}

// Only printing needs fonts and a platform to paint on, and the module that prints starts them; reading, checking
// and writing files start no more of Qt than its core, so that they run quickly and on a machine without any
// display or platform plugin. Null when the module cannot be loaded, which has then been said.
std::unique_ptr<QCoreApplication> startQt(int& argc, char* argv[])
{
    const ToolCommand* command = argc > 1 ? commandNamed(QString::fromLocal8Bit(argv[1])) : nullptr;
    if (!command || command->needs == ToolNeeds::Files) {
        return std::make_unique<QCoreApplication>(argc, argv);
    }
    if (!pdfModule.load()) {
        printError(QStringLiteral("lumora-tool: %1").arg(pdfModule.errorString()));
        return nullptr;
    }
    return std::unique_ptr<QCoreApplication>(pdfModule.start(argc, argv));
}

} // namespace

int main(int argc, char* argv[])
{
#ifdef Q_OS_WIN
    // The tool writes bytes: JSON and messages end their lines with LF, as on every other system, and a file
    // redirected from stdout is the same file everywhere.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    // A console shows those bytes (umlauts in the messages) as UTF-8 only with its code page set so.
    SetConsoleOutputCP(CP_UTF8);
#endif
    qInstallMessageHandler(quietQtMessages);
    const std::unique_ptr<QCoreApplication> app = startQt(argc, argv);
    if (!app) {
        return ExitFailed;
    }
    // A printout dates itself as the window's would.
    useGermanWithoutSystemLocale();

    QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty()) {
        return usageError(QStringLiteral("kein Befehl angegeben."));
    }
    // The first argument is the help option or a command's name; the rest is the command's, options included.
    QCommandLineParser parser;
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    parser.addOption(helpOption);
    const QString name = arguments.takeFirst();
    const bool parsed = parser.parse({QCoreApplication::applicationFilePath(), name});
    if ((parsed && parser.isSet(helpOption)) || name == QLatin1String("help")) {
        writeOut(usage().toUtf8() + '\n');
        return ExitDone;
    }
    const ToolCommand* command = commandNamed(name);
    if (!command) {
        return usageError(QStringLiteral("unbekannter Befehl \"%1\".").arg(name));
    }
    try {
        return command->run(arguments);
    } catch (const UsageError& error) {
        return usageError(error.message());
    } catch (const LumoraError& error) {
        // Commands report their own read and write failures; this catches what one of them did not expect.
        printError(error.message());
        return ExitFailed;
    }
}
