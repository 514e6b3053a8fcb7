#include "check/CompletenessCheck.h"
#include "file/PrintableText.h"
#include "inquiry/Inquiry.h"
#include "inquiry/RequiredFieldLists.h"
#include "tool/ToolCommand.h"

#include <QFile>

#include <algorithm>

// The completeness message of each file, as the window shows it after opening the file; also after a file of a
// foreign format, whose fields stay empty; "vollständig" for a complete one. A file that could not be read gets no
// message.
int runCheck(const QStringList& arguments)
{
    if (arguments.isEmpty()) {
        throw UsageError(QStringLiteral("check erwartet mindestens eine Datei."));
    }
    Inquiry inquiry;
    RequiredFieldLists lists;
    BuildRequiredFieldLists(lists);

    const bool several = arguments.size() > 1;
    int status = ExitDone;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& fileName = arguments.at(i);
        // The heading goes out before the file is read, so that the reader's messages on stderr follow it. A name
        // given by a pattern may hold control characters, which must not steer the terminal.
        if (several) {
            writeOut((i > 0 ? "\n" : "") + QFile::encodeName(printableText(fileName)) + '\n');
        }
        const int opened = openInquiry(inquiry, fileName);
        status = std::max(status, opened);
        if (opened == ExitFailed) {
            continue;
        }
        QString message = CheckRequiredFields(inquiry, lists);
        if (message.isEmpty()) {
            // Said, not left to an empty line: a complete file is a finding too.
            writeOut(QByteArrayLiteral("vollständig\n"));
        } else {
            status = std::max<int>(status, ExitFindings);
            message.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            writeOut(message.toUtf8() + '\n');
        }
    }
    return status;
}
