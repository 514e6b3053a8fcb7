#include "app/PrintDialogRange.h"

#include <QPrinter>

SheetRange sheetRange(const QPrinter& printer, int currentIndex)
{
    switch (printer.printRange()) {
    case QPrinter::Selection:
        return {currentIndex, currentIndex};
    case QPrinter::PageRange:
        return {printer.fromPage(), printer.toPage()};
    default:
        return {1, 7};
    }
}
