#include "print/PrintJob.h"

#include "core/LumoraError.h"
#include "print/LayoutDevice.h"
#include "print/SheetPrinters.h"

void setUpDrawHelper(TDrawHelper& drawHelper, const PageMetrics& metrics)
{
    drawHelper.PixelsPerInchX = metrics.pixelsPerInchX;
    drawHelper.PixelsPerInchY = metrics.pixelsPerInchY;
    drawHelper.InsetLeft = 10;
    drawHelper.InsetBottom = 5;
}

void beginSheet(TDrawHelper& drawHelper, int sheet)
{
    // The boxes of sheet 1 have more room above their text than those of the others, whichever sheets are printed
    // and in whichever pass.
    drawHelper.InsetTop = sheet == 1 ? 20 : 10;
}

namespace {

// A job's context and text layout, set up for the printer at the resolution every printout is laid out at.
struct Job
{
    Job(PrintDevice& device, const Inquiry& form, SheetRange range, const Clock& clock)
        : layout(device), context(layout, form, drawHelper, clock)
    {
        context.ReadPageMetrics();
        setUpDrawHelper(drawHelper, layout.metrics());
        context.FromSheet = range.from;
        context.ToSheet = range.to;
        context.HasContent.fill(false);
        // Only sheets 1 to 7 have printers; the instructions sheet prints and counts nothing.
        first = std::max(context.FromSheet, 1);
        last = std::min(context.ToSheet, 7);
    }

    // Counting pass: nothing is drawn; every page break and the first page of every sheet with input count. It
    // needs no document: text is measured on the printer itself. With untilContent it stops at the first sheet
    // that holds input.
    void count(bool untilContent = false)
    {
        context.Printing = false;
        context.PageNo = 0;
        for (int s = first; s <= last; ++s) {
            beginSheet(drawHelper, s);
            context.PageBegins();
            context.HasContent[s] = sheetPrinter(s)(context);
            context.DropPendingBreak();
            if (context.HasContent[s]) {
                ++context.PageNo;
                if (untilContent) {
                    break;
                }
            }
        }
        context.PageCount = context.PageNo;
    }

    LayoutDevice layout;
    TDrawHelper drawHelper;
    TPrintContext context;
    int first = 1;
    int last = 7;
};

} // namespace

bool hasSomethingToPrint(PrintDevice& device, const Inquiry& form, SheetRange range)
{
    Job job(device, form, range, systemClock());
    job.count(true);
    return job.context.PageCount > 0;
}

int printInquiry(PrintDevice& device, const Inquiry& form, SheetRange range, const Clock& clock,
                 const PrintProgress& progress)
{
    Job job(device, form, range, clock);
    TPrintContext& context = job.context;
    TDrawHelper& drawHelper = job.drawHelper;
    context.Progress = progress;
    job.count();
    // Nothing to print begins no document: no sheet is fed out of the printer, no file is written.
    if (context.PageCount == 0) {
        return 0;
    }

    PrintDevice& paper = job.layout;
    paper.beginDoc(context.InquiryTitle());
    try {
        context.Printing = true;
        context.PageNo = 1;
        for (int s = job.first; s <= job.last; ++s) {
            if (!context.HasContent[s]) {
                continue;
            }
            beginSheet(drawHelper, s);
            context.PageBegins();
            sheetPrinter(s)(context);
            context.DropPendingBreak();
            ++context.PageNo;
            context.EndSheet();
        }
        // Every footer carries the count of the first pass: a job that drew another number of pages must not
        // pass for a good one.
        const int drawn = context.PagesBegun() + 1;
        if (drawn != context.PageCount || context.PageNo - 1 != context.PageCount) {
            throw LumoraError(QStringLiteral("Der Ausdruck ist fehlerhaft: Seiten gezählt: %1, gedruckt: %2.")
                                  .arg(context.PageCount)
                                  .arg(drawn));
        }
    } catch (const PrintCancelled&) {
        paper.abortDoc();
        throw;
    } catch (...) {
        // The document is ended on every path; the first error is the one the user hears of.
        try {
            paper.endDoc();
        } catch (...) {
        }
        throw;
    }
    paper.endDoc();
    return context.PageCount;
}

QString nothingToPrintMessage()
{
    return QStringLiteral("Es gibt nichts zu drucken.");
}
