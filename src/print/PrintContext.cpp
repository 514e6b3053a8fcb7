#include "print/PrintContext.h"

#include "inquiry/Inquiry.h"

#include <QLocale>

#include <algorithm>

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

void TPrintContext::KeepOnPage(int height)
{
    if (!Fits(height) && TopAfterBreak + height <= BottomLimit) {
        BreakPage();
    }
}

void TPrintContext::PlaceOnPage()
{
    if (!m_breakDue) {
        return;
    }
    m_breakDue = false;
    ++PageNo;
    PageBegins();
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

void TPrintContext::PageBegins()
{
    // The counting pass numbers the page it is on one lower than the drawing pass does: it counts finished pages.
    if (Progress && !Progress(Printing ? PageNo : PageNo + 1, Printing ? PageCount : 0)) {
        throw PrintCancelled();
    }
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

namespace {

// A one-line field of a hand-made file may hold line breaks: on the single line of a title or a footer each becomes
// a blank, so that no two words are glued together and the title reads alike in every place a PDF keeps it.
QString oneLine(const QString& text)
{
    QString result = text;
    result.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar& c : result) {
        if (c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f' || c == QChar(0x85) || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator) {
            c = u' ';
        }
    }
    return result;
}

// The names and the institution as the footer and the title show them.
QString namesOf(const Inquiry& form)
{
    return oneLine(form.text(Field::edStammVorname)) + u' ' + oneLine(form.text(Field::edStammNachname));
}

QString institutionOf(const Inquiry& form)
{
    return oneLine(form.text(Field::edStammInstitution));
}

const QString TitleStart = QStringLiteral("Anfrage von ");
const QString NamesEnd = QStringLiteral("; ");

// A cut this close to the end of a word is moved back to the blank or hyphen before it, so that no word is torn.
constexpr qsizetype WordCutReach = 12;

// The longest front of the text with which lead, front, ellipsis and tail are at most width pixels wide, moved back
// to the end of a word, or after a hyphen, where one lies among its last characters. A character is never torn from the
// mark or the other half of a surrogate pair it belongs to.
QString elidedFront(Canvas& canvas, const QString& lead, const QString& text, const QString& tail, int width)
{
    qsizetype low = 0;
    qsizetype high = text.size();
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (canvas.textWidth(lead + text.left(mid) + Ellipsis + tail) <= width) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    while (low > 0 && low < text.size() && (text[low].isLowSurrogate() || text[low].isMark())) {
        --low;
    }
    if (low < text.size() && text[low] != u' ') {
        for (qsizetype k = low - 1; k > 0 && k >= low - WordCutReach; --k) {
            if (text[k] == u' ' || text[k - 1] == u'-') {
                low = k;
                break;
            }
        }
    }
    while (low > 0 && text[low - 1] == u' ') {
        --low;
    }
    return text.left(low);
}

} // namespace

QString TPrintContext::InquiryTitle() const
{
    return TitleStart + namesOf(form) + NamesEnd + institutionOf(form);
}

QString TPrintContext::FooterTitle()
{
    // The room is that beside the widest page text of the printout, so every page shows the same footer.
    const QString widestPage = QStringLiteral("Seite %1 von %1").arg(PageCount);
    const int width = std::max(ToDeviceX(rightAlignedX(widestPage) - FooterGap) - ToDeviceX(FooterLeftX), 0);
    const QString title = InquiryTitle();
    if (canvas().textWidth(title) <= width) {
        return title;
    }
    // The institution names the sender: the names give way first, then the end of the institution.
    const QString institution = NamesEnd + institutionOf(form);
    if (canvas().textWidth(TitleStart + Ellipsis + institution) <= width) {
        return TitleStart + elidedFront(canvas(), TitleStart, namesOf(form), institution, width) + Ellipsis +
               institution;
    }
    const QString lead = TitleStart + Ellipsis + NamesEnd;
    return lead + elidedFront(canvas(), lead, institutionOf(form), QString(), width) + Ellipsis;
}

void TPrintContext::PrintPageFooter()
{
    if (!Printing) {
        return;
    }
    SetPrintFont(Arial, FooterFontSize, true);
    const QString page = QStringLiteral("Seite %1 von %2").arg(PageNo).arg(PageCount);
    // A long name or institution is cut short with an ellipsis rather than printed over the page text.
    PrintText(FooterLeftX, BottomLimit, FooterTitle());
    PrintText(rightAlignedX(page), BottomLimit, page);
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
