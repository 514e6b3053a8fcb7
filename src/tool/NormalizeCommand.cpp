#include "core/LumoraError.h"
#include "file/InquiryWriter.h"
#include "inquiry/Inquiry.h"
#include "tool/ToolCommand.h"

// Opens IN and saves it as OUT in the program's own layout. Nothing is written unless IN was read completely.
int runNormalize(const QStringList& arguments)
{
    if (arguments.size() != 2) {
        throw UsageError(QStringLiteral("normalize erwartet eine Eingabe- und eine Ausgabedatei."));
    }
    Inquiry inquiry;
    if (const int status = openInquiry(inquiry, arguments[0]); status != ExitDone) {
        return status;
    }
    try {
        SaveInquiryFile(inquiry, arguments[1]);
    } catch (const LumoraError& error) {
        printError(error.message());
        return ExitFailed;
    }
    return ExitDone;
}
