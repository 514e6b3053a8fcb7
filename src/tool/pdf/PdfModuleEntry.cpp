// The entry points of lumora-tool-pdf, the module that prints for lumora-tool.

#include "fonts/StandInFonts.h"
#include "tool/PdfModule.h"
#include "tool/ToolCommand.h"

#include <QGuiApplication>

extern "C" Q_DECL_EXPORT QCoreApplication* lumoraPdfStart(int& argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    auto* app = new QGuiApplication(argc, argv);
    // On Windows the offscreen platform reads no system fonts: the printout's fonts are registered here, from
    // the system's font folder or else the stand-ins beside the tool, so that PDFs are drawn and embed them as
    // the window's printouts do.
    standInForMissingFonts(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    return app;
}

extern "C" Q_DECL_EXPORT int lumoraPdfRun(const QStringList& arguments, QString& usageMessage)
{
    try {
        return runPdf(arguments);
    } catch (const UsageError& error) {
        usageMessage = error.message();
        return ExitUsage;
    } catch (const LumoraError& error) {
        printError(error.message());
        return ExitFailed;
    }
}

// Checked here, where both sides meet: the tool calls these through the types it knows.
static_assert(std::is_same_v<decltype(&lumoraPdfStart), PdfModule::StartFunction>);
static_assert(std::is_same_v<decltype(&lumoraPdfRun), PdfModule::RunFunction>);
