#pragma once

#include "RecordingDevice.h"

#include "inquiry/Inquiry.h"
#include "print/PrintContext.h"
#include "print/PrintJob.h"

#include <QDateTime>

// A4 at 254 dpi: a device pixel is a tenth of a millimetre, the unit of the layout, so what a recording device
// keeps reads in the layout's own numbers. The paper is the one the PDF export prints on; there are no offsets, so
// the printable area is the whole sheet and the bottom limit lies at 2970 - 100.
PageMetrics a4At254();

// The text layout of a print job on that paper, set up as the job sets up its own for sheet 1.
TDrawHelper a4At254DrawHelper();

// The printing pass of one print job on a recording device: context and text layout set up as the job sets up its
// own, with the insets of sheet 1, and the document begun. The footer's date is 5 March 2024, 9:00, unless told.
struct RecordedJob
{
    explicit RecordedJob(
        const PageMetrics& metrics = a4At254(), int charWidth = 20, int lineHeight = 40,
        Clock clock = [] { return QDateTime(QDate(2024, 3, 5), QTime(9, 0)); });

    Inquiry form;
    RecordingDevice device;
    TDrawHelper helper;
    TPrintContext context;
};
