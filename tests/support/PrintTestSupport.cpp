#include "PrintTestSupport.h"

#include "print/PdfFile.h"

PageMetrics a4At254()
{
    constexpr int TenthsOfMillimetrePerInch = 254;
    const QRect paper = a4PdfOptions().layout.fullRectPixels(TenthsOfMillimetrePerInch);
    return PageMetrics{TenthsOfMillimetrePerInch, TenthsOfMillimetrePerInch, paper.width(), paper.height(), 0, 0};
}

TDrawHelper a4At254DrawHelper()
{
    TDrawHelper helper;
    setUpDrawHelper(helper, a4At254());
    beginSheet(helper, 1);
    return helper;
}

RecordedJob::RecordedJob(const PageMetrics& metrics, int charWidth, int lineHeight, Clock clock)
    : device(metrics, charWidth, lineHeight), context(device, form, helper, std::move(clock))
{
    context.ReadPageMetrics();
    setUpDrawHelper(helper, metrics);
    beginSheet(helper, 1);
    device.beginDoc(QString());
}
