#include "tool/ToolCommand.h"

#include "file/InquiryReader.h"
#include "file/PrintableText.h"
#include "form/AnfrageNotebook.h"
#include "form/LumoraError.h"

#include <cstdio>

int openInquiry(AnfrageNotebook& notebook, const QString& fileName)
{
    notebook.ResetFields();
    try {
        const LoadResult result = LoadInquiryFile(notebook, fileName);
        if (result.outcome == LoadResult::Outcome::ForeignFormat) {
            printError(result.message);
            return ExitFindings;
        }
        return ExitDone;
    } catch (const LumoraError& error) {
        printError(error.message());
        return ExitFailed;
    }
}

void writeOut(const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

void printError(const QString& message)
{
    // Messages quote file names and file contents; neither may steer the terminal.
    const QByteArray bytes = printableText(message).toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}
