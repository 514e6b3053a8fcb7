#include "print/PrintContext.h"

#include "inquiry/Inquiry.h"

#include <QLocale>

#include <algorithm>

namespace {

constexpr int TitleFontSize = 12;
constexpr int FooterFontSize = 8;
constexpr int ContinuationTitleX = 330;
constexpr int TitleY = 230;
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

bool TPrintContext::AtPageTop() const
{
    return CurY <= TopAfterBreak;
}

void TPrintContext::KeepOnPage(int height)
{
    if (!Fits(height) && TopAfterBreak + height <= ContentLimit()) {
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

// Where a text may be cut short: at a blank, or after a hyphen.
bool isCutPoint(const QString& text, qsizetype at)
{
    return at > 0 && at < text.size() && (text[at] == u' ' || text[at - 1] == u'-');
}

// As wordFront, for a single word too wide to stand whole: cut between two characters, never inside a surrogate
// pair or before a mark.
QString characterFront(Canvas& canvas, const QString& lead, const QString& text, const QString& tail, int width)
{
    qsizetype low = 0;
    qsizetype high = text.size();
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (canvas.textWidth(lead + text.left(mid) + tail) <= width) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    while (low > 0 && low < text.size() && (text[low].isLowSurrogate() || text[low].isMark())) {
        --low;
    }
    return text.left(low);
}

// The longest front of the text, ended at a blank or after a hyphen, with which lead, front and tail are at most
// width pixels wide; however far back the cut must go, no word is torn. Empty when not even the first word fits.
QString wordFront(Canvas& canvas, const QString& lead, const QString& text, const QString& tail, int width)
{
    qsizetype low = characterFront(canvas, lead, text, tail, width).size();
    if (low < text.size()) {
        while (low > 0 && !isCutPoint(text, low)) {
            --low;
        }
    }
    while (low > 0 && text[low - 1] == u' ') {
        --low;
    }
    return text.left(low);
}

// The last word of a text, or what follows its last hyphen when it has no blank: the place, the IK or the number
// that tells two houses of one name apart. With what stands before it: a blank, a hyphen or nothing.
std::pair<QString, QString> lastWordOf(const QString& text)
{
    const QString trimmed = text.trimmed();
    for (qsizetype at = trimmed.size() - 1; at > 0; --at) {
        if (isCutPoint(trimmed, at)) {
            return {trimmed.left(at), trimmed.mid(at).trimmed()};
        }
    }
    return {QString(), trimmed};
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
    Canvas& c = canvas();
    if (c.textWidth(title) <= width) {
        return title;
    }
    // The sender must stay known: the surname and the institution's last word (its place, its IK) are kept to the
    // last. The first name gives way first, then the institution's middle, then the surname's front; every cut
    // falls at a blank or after a hyphen, marked by an ellipsis.
    const QString firstName = oneLine(form.text(Field::edStammVorname));
    const QString surname = oneLine(form.text(Field::edStammNachname)).trimmed();
    const QString institution = institutionOf(form);
    const QString surnamePart = surname.isEmpty() ? QString() : u' ' + surname;
    const QString withInstitution = surnamePart + NamesEnd + institution;
    if (c.textWidth(TitleStart + Ellipsis + withInstitution) <= width) {
        return TitleStart + wordFront(c, TitleStart, firstName, Ellipsis + withInstitution, width) + Ellipsis +
               withInstitution;
    }
    const QString names =
        TitleStart + (firstName.trimmed().isEmpty() ? QString() : QString(Ellipsis)) + surnamePart + NamesEnd;
    const auto [head, last] = lastWordOf(institution);
    const QString end = head.isEmpty() ? QString() : Ellipsis + (head.endsWith(u'-') ? QString() : QStringLiteral(" "));
    if (c.textWidth(names + end + last) <= width) {
        return names + wordFront(c, names, head, end + last, width) + end + last;
    }
    // Not even the surname and the last word fit beside each other: the surname is cut from its end, and as a last
    // resort, a single word too wide for the whole footer, between two characters.
    const QString lead = TitleStart + Ellipsis + u' ';
    const QString tail = QString(Ellipsis) + NamesEnd + last;
    if (c.textWidth(lead + tail) > width) {
        // The last word alone is too long to stand whole beside the surname: the institution is cut after its
        // last whole word that fits.
        if (c.textWidth(names + Ellipsis) <= width) {
            return names + wordFront(c, names, institution, QString(Ellipsis), width) + Ellipsis;
        }
        const QString shortLead = TitleStart + Ellipsis + NamesEnd;
        return shortLead + characterFront(c, shortLead, last, QString(Ellipsis), width) + Ellipsis;
    }
    QString front = wordFront(c, lead, surname, tail, width);
    if (front.isEmpty()) {
        front = characterFront(c, lead, surname, tail, width);
    }
    return lead + front + tail;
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
