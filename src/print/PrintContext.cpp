#include "print/PrintContext.h"

#include "form/AnfrageNotebook.h"
#include "form/FieldAccess.h"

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

const QString Arial = QStringLiteral("Arial");

} // namespace

Clock systemClock()
{
    return [] { return QDateTime::currentDateTime(); };
}

TPrintContext::TPrintContext(PrintDevice& device, const AnfrageNotebook& form, TDrawHelper& drawHelper, Clock clock)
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
    canvas().setFont(FontSpec{name, size, bold});
}

void TPrintContext::PrintText(int x, int y, const QString& text)
{
    if (Printing)
        canvas().textOut(ToDeviceX(x), ToDeviceY(y), text);
}

void TPrintContext::Advance(int BoxHeight, int MinStep, int Gap)
{
    CurY += std::max(BoxHeight, MinStep) + Gap;
    if (Fits(MinStep))
        return;
    ++PageNo;
    if (Printing) {
        m_device.newPage();
        PrintPageFooter();
    }
    // The continuation title's font stays in effect for what follows, in both passes alike.
    SetPrintFont(Arial, TitleFontSize, true);
    PrintText(ContinuationTitleX, TitleY, ContinuationTitle);
    CurY = TopAfterBreak;
}

void TPrintContext::printRightAligned(int y, const QString& text)
{
    const int printableWidth = FromDeviceX(PhysicalWidth) - 2 * FromDeviceX(PhysicalOffsetX);
    const int width = FromDeviceX(canvas().textWidth(text));
    PrintText(printableWidth - width - FooterRightMargin, y, text);
}

void TPrintContext::PrintPageFooter()
{
    if (!Printing)
        return;
    SetPrintFont(Arial, FooterFontSize, true);
    const auto text = [this](const char* name) { return fieldText(form.field(QString::fromLatin1(name))); };
    PrintText(FooterLeftX, BottomLimit,
              QStringLiteral("Anfrage von ") + text("edStammVorname") + u' ' + text("edStammNachname") +
                  QStringLiteral("; ") + text("edStammInstitution"));
    printRightAligned(BottomLimit, QStringLiteral("Seite %1 von %2").arg(PageNo).arg(PageCount));
    // The program's locale: the system's short date, German where the system names no locale.
    const QString date = QLocale().toString(m_clock().date(), QLocale::ShortFormat);
    printRightAligned(BottomLimit + DateLineOffset, QStringLiteral("gedruckt am: ") + date);
}

void TPrintContext::EndSheet()
{
    if (PageNo <= PageCount)
        m_device.newPage();
}
