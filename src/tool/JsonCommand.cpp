#include "file/JsonExport.h"
#include "inquiry/Inquiry.h"
#include "tool/ToolCommand.h"

// The fields as the window holds them after opening the file, also after a foreign file or an error.
int runJson(const QStringList& arguments)
{
    if (arguments.size() != 1) {
        throw UsageError(QStringLiteral("json erwartet genau eine Datei."));
    }
    Inquiry inquiry;
    const int status = openInquiry(inquiry, arguments.first());
    writeOut(inquiryJson(inquiry));
    return status;
}
