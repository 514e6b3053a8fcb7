#include "print/PrintContext.h"

#include "inquiry/Inquiry.h"

#include <QLocale>

namespace {

constexpr int TitleFontSize = 12;
constexpr int FooterFontSize = 8;
constexpr int ContinuationTitleX = 330;
constexpr int TitleY = 230;
constexpr int TopAfterBreak = 300;
constexpr int FooterLeftX = 330;
constexpr int FooterRightMargin = 100;
constexpr int DateLineOffset = 40;
constexpr int BottomMargin = 100;
// Room left between the footer's left text and the page text.
constexpr int FooterGap = 50;

const QChar Ellipsis(0x2026);

const QString& Arial = PrintFontName;

} // namespace

TPrintContext::TPrintContext(PrintDevice& device, const Inquiry& form, TDrawHelper& drawHelper, Clock clock)
    : DrawHelper(drawHelper), form(form), m_device(device), m_clock(std::move(clock))
{
}

void TPrintContext::ReadPageMetrics()
{
    const PageMetrics m = m_device.metrics();
    PixelsPerInchX = m.pixelsPerInchX;
    PixelsPerInchY = m.pixelsPerInchY;
    PhysicalWidth = m.physicalWidth;
    PhysicalOffsetX = m.physicalOffsetX;
    // The bottom margin is taken to be as wide as the top one.
    BottomLimit = FromDeviceY(m.physicalHeight - 2 * m.physicalOffsetY - ToDeviceY(BottomMargin));
}

void TPrintContext::SetPrintFont(const QString& name, int size, bool bold)
{
    canvas().setFont(FontDef{name, size, bold});
}

void TPrintContext::PrintText(int x, int y, const QString& text)
{
    PlaceOnPage();
    if (Printing) {
        canvas().textOut(ToDeviceX(x), ToDeviceY(y), text);
    }
}

void TPrintContext::Advance(int BoxHeight, int MinStep, int Gap)
{
    CurY += std::max(BoxHeight, MinStep) + Gap;
    if (!Fits(MinStep)) {
        BreakPage();
    }
}

void TPrintContext::BreakPage()
{
    m_breakDue = true;
    CurY = TopAfterBreak;
}

void TPrintContext::PlaceOnPage()
{
    if (!m_breakDue) {
        return;
    }
    m_breakDue = false;
    ++PageNo;
    const FontDef font = canvas().font();
    if (Printing) {
        newDevicePage();
        PrintPageFooter();
    }
    SetPrintFont(Arial, TitleFontSize, true);
    PrintText(ContinuationTitleX, TitleY, ContinuationTitle);
    // The element that caused the break is printed in its own font, not in the title's.
    canvas().setFont(font);
}

void TPrintContext::newDevicePage()
{
    m_device.newPage();
    ++m_pagesBegun;
}

int TPrintContext::rightAlignedX(const QString& text)
{
    const int printableWidth = FromDeviceX(PhysicalWidth) - 2 * FromDeviceX(PhysicalOffsetX);
    const int width = FromDeviceX(canvas().textWidth(text));
    return printableWidth - width - FooterRightMargin;
}

QString TPrintContext::InquiryTitle() const
{
    const auto text = [this](Field field) { return form.text(field); };
    return QStringLiteral("Anfrage von ") + text(Field::edStammVorname) + u' ' + text(Field::edStammNachname) +
           QStringLiteral("; ") + text(Field::edStammInstitution);
}

namespace {

// The longest front of the text that, followed by an ellipsis, is at most width pixels wide; the whole text when
// it fits as it is. A character is never torn from the mark or the other half of a surrogate pair it belongs to.
QString elided(Canvas& canvas, const QString& text, int width)
{
    if (canvas.textWidth(text) <= width) {
        return text;
    }
    qsizetype low = 0;
    qsizetype high = text.size();
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (canvas.textWidth(text.left(mid) + Ellipsis) <= width) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    while (low > 0 && low < text.size() && (text[low].isLowSurrogate() || text[low].isMark())) {
        --low;
    }
    return text.left(low) + Ellipsis;
}

} // namespace

void TPrintContext::PrintPageFooter()
{
    if (!Printing) {
        return;
    }
    SetPrintFont(Arial, FooterFontSize, true);
    const QString page = QStringLiteral("Seite %1 von %2").arg(PageNo).arg(PageCount);
    const int pageX = rightAlignedX(page);
    // A long name or institution is cut short with an ellipsis rather than printed over the page text.
    const int room = ToDeviceX(pageX - FooterGap) - ToDeviceX(FooterLeftX);
    PrintText(FooterLeftX, BottomLimit, elided(canvas(), InquiryTitle(), std::max(room, 0)));
    PrintText(pageX, BottomLimit, page);
    // The program's locale: the system's short date, German where the system names no locale.
    const QString date = QStringLiteral("gedruckt am: ") + QLocale().toString(m_clock().date(), QLocale::ShortFormat);
    PrintText(rightAlignedX(date), BottomLimit + DateLineOffset, date);
}

void TPrintContext::EndSheet()
{
    if (PageNo <= PageCount) {
        newDevicePage();
    }
}
