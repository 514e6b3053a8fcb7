#pragma once

#include "print/PrintDevice.h"
#include "print/uDrawHelper.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <functional>

class AnfrageNotebook;

// Where the footer takes the print date from; tests set their own.
using Clock = std::function<QDateTime()>;
Clock systemClock();

// The state of one print job and the page machinery under every printed sheet: fonts and text at positions in
// tenths of a millimetre, the cursor with its bottom limit, page breaks with the continuation title, and the footer.
// In the counting pass (Printing false) nothing is drawn and no page begins, but cursor, page number and canvas font
// change exactly as in the printing pass.
class TPrintContext
{
public:
    TPrintContext(PrintDevice& device, const AnfrageNotebook& form, TDrawHelper& drawHelper, Clock clock);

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
    const AnfrageNotebook& form;

    // Takes resolution, paper width, left offset and the bottom limit from the printer's metrics.
    void ReadPageMetrics();

    void SetPrintFont(const QString& name, int size, bool bold);
    void PrintText(int x, int y, const QString& text);
    bool Fits(int height) const { return CurY + height <= BottomLimit; }
    // Moves the cursor down by the larger of box height and least step, plus the gap, and breaks the page when the
    // least step no longer fits below the new position.
    void Advance(int BoxHeight, int MinStep, int Gap);
    void PrintPageFooter();
    // After a printed sheet, once PageNo is increased: the next sheet begins on a new page, if there is one.
    void EndSheet();

    int ToDeviceX(int value) const { return toDevice(value, PixelsPerInchX); }
    int ToDeviceY(int value) const { return toDevice(value, PixelsPerInchY); }
    int FromDeviceX(int pixels) const { return fromDevice(pixels, PixelsPerInchX); }
    int FromDeviceY(int pixels) const { return fromDevice(pixels, PixelsPerInchY); }

    PrintDevice& device() { return m_device; }
    Canvas& canvas() { return m_device.canvas(); }

private:
    void printRightAligned(int y, const QString& text);

    PrintDevice& m_device;
    Clock m_clock;
};
