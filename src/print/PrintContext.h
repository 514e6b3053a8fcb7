// Form vocabulary: TPrintContext with its fields and operations in capitals (CurY, Advance, PrintText, ...),
// TDrawHelper.
#pragma once

#include "print/Clock.h"
#include "print/PrintDevice.h"
#include "print/PrintProgress.h"
#include "print/uDrawHelper.h"

#include <QString>

#include <array>

class Inquiry;

// The state of one print job and the page machinery under every printed sheet: fonts and text at positions in
// tenths of a millimetre, the cursor with its bottom limit, page breaks with the continuation title, and the footer.
// In the counting pass (Printing false) nothing is drawn and no page begins, but cursor, page number and canvas font
// change exactly as in the printing pass.
class TPrintContext
{
public:
    TPrintContext(PrintDevice& device, const Inquiry& form, TDrawHelper& drawHelper, Clock clock);

    bool Printing = false;
    int PageNo = 0;
    int PageCount = 0;
    int CurY = 0;
    int RowHeight = 0;
    int BottomLimit = 0;
    int PixelsPerInchX = 1;
    int PixelsPerInchY = 1;
    int PhysicalWidth = 0;
    int PhysicalOffsetX = 0;
    QString ContinuationTitle;
    TDrawHelper& DrawHelper;
    int FromSheet = 0;
    int ToSheet = 0;
    std::array<bool, 8> HasContent{}; // by sheet number 1 to 7
    const Inquiry& form;
    PrintProgress Progress; // told of every page as it begins, in both passes; none: the job just runs

    // The page under the cursor begins: the progress hears of it and may cancel the job (PrintCancelled).
    void PageBegins();

    // Takes resolution, paper width, left offset and the bottom limit from the printer's metrics.
    void ReadPageMetrics();

    void SetPrintFont(const QString& name, int size, bool bold);
    void PrintText(int x, int y, const QString& text);
    // Where the content of a page begins after a break, below the continuation title.
    static constexpr int TopAfterBreak = 300;
    // The content ends this far above the footer, so that the last line of a page never touches it.
    static constexpr int FooterClearance = 30;
    int ContentLimit() const { return BottomLimit - FooterClearance; }
    bool Fits(int height) const { return CurY + height <= ContentLimit(); }
    // Moves the cursor down by the larger of box height and least step, plus the gap. When the least step no longer
    // fits below the new position, the cursor goes to the top of the next page and a page break is due; the break
    // itself waits for the next element that is placed, so that no page holds only a continuation title.
    void Advance(int BoxHeight, int MinStep, int Gap);
    // The cursor goes to the top of the next page, as Advance does when a step does not fit.
    void BreakPage();
    // Whether the cursor stands at the top of a page, where breaking the page would win no room.
    bool AtPageTop() const;
    // Breaks the page when what comes next, height tall, no longer fits below the cursor but fits on a new page: a
    // caption goes to the next page with the box it names.
    void KeepOnPage(int height);
    // Called by everything that puts something on the page, in both passes alike: a due page break happens now,
    // with the footer of the new page and the continuation title; the font in effect before stays in effect.
    void PlaceOnPage();
    // The end of a sheet: a break that nothing followed is dropped.
    void DropPendingBreak() { m_breakDue = false; }
    void PrintPageFooter();
    // After a printed sheet, once PageNo is increased: the next sheet begins on a new page, if there is one.
    void EndSheet();
    // Pages the device has been asked to begin after the first one, in the printing pass.
    int PagesBegun() const { return m_pagesBegun; }
    // The document's title: "Anfrage von " with the names and institution, on one line.
    QString InquiryTitle() const;
    // The title as the footer's left part shows it, in the footer's font: shortened, where it is too long, to what
    // fits beside the page text, the same on every page of the printout.
    QString FooterTitle();

    int ToDeviceX(int value) const { return toDevice(value, PixelsPerInchX); }
    int ToDeviceY(int value) const { return toDevice(value, PixelsPerInchY); }
    int FromDeviceX(int pixels) const { return fromDevice(pixels, PixelsPerInchX); }
    int FromDeviceY(int pixels) const { return fromDevice(pixels, PixelsPerInchY); }

    PrintDevice& device() { return m_device; }
    Canvas& canvas() { return m_device.canvas(); }

private:
    int rightAlignedX(const QString& text);
    void newDevicePage();

    PrintDevice& m_device;
    Clock m_clock;
    bool m_breakDue = false;
    int m_pagesBegun = 0;
};
