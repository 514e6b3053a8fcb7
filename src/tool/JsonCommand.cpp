#include "file/JsonExport.h"
#include "inquiry/Inquiry.h"
#include "tool/ToolCommand.h"

// The fields as the window holds them after opening the file, also after a foreign file or an error that stopped
// the reader. A file that cannot be opened at all gives no JSON: "json x.xml > x.json" must not leave a plausible
// record of an empty inquiry behind.
int runJson(const QStringList& arguments)
{
    if (arguments.size() != 1) {
        throw UsageError(QStringLiteral("json erwartet genau eine Datei."));
    }
    Inquiry inquiry;
    bool opened = false;
    const int status = openInquiry(inquiry, arguments.first(), printError, opened);
    if (opened) {
        writeOut(inquiryJson(inquiry));
    }
    return status;
}
