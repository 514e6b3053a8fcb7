#include "file/JsonExport.h"
#include "form/AnfrageNotebook.h"
#include "tool/ToolCommand.h"

// The fields as the window would hold them after opening the file, also after a foreign file or an error.
int runJson(const QStringList& arguments)
{
    if (arguments.size() != 1) {
        throw UsageError(QStringLiteral("json erwartet genau eine Datei."));
    }
    AnfrageNotebook notebook;
    const int status = openInquiry(notebook, arguments.first());
    writeOut(InquiryJson(notebook));
    return status;
}
