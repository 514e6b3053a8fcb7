#include "tool/ToolCommand.h"

#include "core/LumoraError.h"
#include "file/InquiryOpen.h"
#include "file/InquiryReader.h"
#include "file/PrintableText.h"

#include <cstdio>

int openInquiry(Inquiry& inquiry, const QString& fileName)
{
    bool opened = false;
    return openInquiry(inquiry, fileName, printError, opened);
}

int openInquiry(Inquiry& inquiry, const QString& fileName, const std::function<void(const QString&)>& report,
                bool& opened)
{
    opened = true;
    try {
        return openInquiryFile(inquiry, fileName, report) ? ExitDone : ExitFindings;
    } catch (const FileNotOpenedError& error) {
        opened = false;
        report(error.message());
    } catch (const LumoraError& error) {
        report(error.message());
    }
    return ExitFailed;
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
