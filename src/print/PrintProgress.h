#pragma once

#include "core/LumoraError.h"

#include <functional>

// Called as each page of a print job begins, in page order: first while the pages are counted, with pageCount 0
// (a page may be named more than once there, when a sheet turns out to hold nothing), then once for every page as
// it is drawn, with the number counted. Returning false cancels the job. The print code stays free of widgets: what
// the user sees of it is the caller's.
using PrintProgress = std::function<bool(int pageNo, int pageCount)>;

// A job that its progress cancelled. Nothing of it reaches paper or a file; a caller that asked for the progress
// catches it, any other sees a message.
class PrintCancelled : public LumoraError
{
public:
    PrintCancelled() : LumoraError(QStringLiteral("Der Druck wurde abgebrochen.")) {}
};
