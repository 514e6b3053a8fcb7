#include "core/LumoraError.h"
#include "file/InquiryWriter.h"
#include "form/AnfrageNotebook.h"
#include "tool/ToolCommand.h"

// Opens IN and saves it as OUT in the program's own layout. Nothing is written unless IN was read completely.
int runNormalize(const QStringList& arguments)
{
    if (arguments.size() != 2) {
        throw UsageError(QStringLiteral("normalize erwartet eine Eingabe- und eine Ausgabedatei."));
    }
    AnfrageNotebook notebook;
    if (const int status = openInquiry(notebook, arguments[0]); status != ExitDone) {
        return status;
    }
    try {
        SaveInquiryFile(notebook, arguments[1]);
    } catch (const LumoraError& error) {
        printError(error.message());
        return ExitFailed;
    }
    return ExitDone;
}
