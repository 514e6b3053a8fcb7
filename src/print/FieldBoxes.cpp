#include "print/FieldBoxes.h"

#include "print/PrintContext.h"

#include <algorithm>
#include <optional>

namespace {

const QString Mark = QStringLiteral("*");
constexpr int MarkOffsetX = 30;
constexpr int MarkRaise = 15;
constexpr int LineIndent = 10;
constexpr int FrameOverhang = 10;
constexpr int CrossInset = 4;

void drawCross(TPrintContext& context, int x, int y, int size)
{
    Canvas& canvas = context.canvas();
    const qreal frameWidth = canvas.penWidth();
    canvas.setPenWidth(MarkLineWidth);
    const int left = context.ToDeviceX(x + CrossInset);
    const int right = context.ToDeviceX(x + size - CrossInset);
    const int top = context.ToDeviceY(y + CrossInset);
    const int bottom = context.ToDeviceY(y + size - CrossInset);
    canvas.polyline({{left, top}, {right, bottom}});
    canvas.polyline({{right, top}, {left, bottom}});
    canvas.setPenWidth(frameWidth);
}

} // namespace

namespace {

// The lines of a box as it is printed line by line, each with its height and the gap below it.
struct BoxLines
{
    QStringList lines;
    QList<int> heights;
};

BoxLines boxLines(TPrintContext& context, const QString& text, int width, int MaxLines)
{
    Canvas& canvas = context.canvas();
    BoxLines result;
    result.lines = context.DrawHelper.SplitIntoLines(canvas, width, text);
    if (MaxLines > 0 && result.lines.size() > MaxLines) {
        result.lines.resize(MaxLines);
    }
    const FontDef font = canvas.font();
    canvas.setFont(FontDef{PrintFontName, FieldFontSize, false});
    const int emptyLine = context.FromDeviceY(canvas.textHeight(LineHeightReference));
    result.heights.reserve(result.lines.size());
    for (const QString& line : std::as_const(result.lines)) {
        const int height = context.FromDeviceY(canvas.textHeight(line));
        result.heights.append((height == 0 ? emptyLine : height) + LineGap);
    }
    canvas.setFont(font);
    return result;
}

// The heading of a box on a page it continues to: its caption without a closing colon.
QString continuedCaption(const QString& caption)
{
    QString shown = caption.trimmed();
    while (shown.endsWith(u':')) {
        shown.chop(1);
    }
    return shown.trimmed() + QStringLiteral(" (Fortsetzung)");
}

constexpr int ContinuedCaptionSize = 8;
// From the caption over a continued box down to the box's first line; the frame begins 1 mm above that line.
constexpr int ContinuedCaptionStep = 50;

// The box line by line, a frame part on every page it spans: at least two lines on each of them, the last two with
// what follows, and the caption over every part after the first.
void printLineByLine(TPrintContext& context, const BoxLines& box, int x, int width, bool Marked, const BoxFlow& flow)
{
    const qsizetype count = box.lines.size();
    const auto room = [&context](int height) {
        return context.CurY + height + FrameOverhang <= context.ContentLimit();
    };
    context.Advance(0, LineGap, 0);
    int top = context.CurY;
    qsizetype partLines = 0;
    bool continued = false;
    for (qsizetype i = 0; i < count; ++i) {
        const int height = box.heights[i];
        bool breakBefore = false;
        if (partLines == 0) {
            // A box that begins here shows two lines here, or begins on the next page.
            const int firstTwo = height + (i + 1 < count ? box.heights[i + 1] : 0);
            breakBefore = !continued && !room(firstTwo) && !context.AtPageTop();
        } else if (!room(height)) {
            breakBefore = true;
        } else if (i == count - 2 && partLines >= 2 && !room(height + box.heights[i + 1] + flow.keepWithNext)) {
            // The last line never stands alone on a page, and the last two go with what follows the box.
            breakBefore = true;
        }
        if (breakBefore) {
            if (partLines > 0) {
                DrawFieldFrame(context, top - FrameOverhang, x, width, context.CurY + FrameOverhang - top, Marked);
                continued = true;
            }
            context.BreakPage();
            if (continued && !flow.caption.isEmpty()) {
                context.SetPrintFont(PrintFontName, ContinuedCaptionSize, false);
                context.PrintText(x, context.CurY, continuedCaption(flow.caption));
                context.CurY += ContinuedCaptionStep;
            }
            top = context.CurY;
            partLines = 0;
        }
        context.SetPrintFont(PrintFontName, FieldFontSize, false);
        context.PrintText(x + LineIndent, context.CurY, box.lines[i]);
        context.CurY += height;
        ++partLines;
    }
    // A box without any line still gets its frame.
    DrawFieldFrame(context, top - FrameOverhang, x, width, context.CurY + FrameOverhang - top, Marked);
}

} // namespace

int PrintFieldBox(TPrintContext& context, const QString& text, int x, int width, int MaxLines, bool Marked,
                  int MinHeight, const BoxFlow& flow)
{
    TDrawHelper& helper = context.DrawHelper;
    Canvas& canvas = context.canvas();

    // The least box is one text line high.
    const int least = std::max(context.FromDeviceY(canvas.textHeight(LineHeightReference)), MinHeight);
    Rect rect{x, context.CurY, x + width, context.CurY + least};
    // Measuring may stop as soon as the box is known not to fit on the rest of the page.
    int height = helper.MeasureTextBlock(canvas, rect, text, MaxLines, context.ContentLimit() - context.CurY);
    const bool fitsHere = context.Fits(height + flow.keepWithNext);
    std::optional<BoxLines> lines;
    if (!fitsHere) {
        lines = boxLines(context, text, width, MaxLines);
        // A short box goes to the next page whole, where it fits there with what follows it.
        const bool fitsOnNewPage = TPrintContext::TopAfterBreak + height + flow.keepWithNext <= context.ContentLimit();
        if (lines->lines.size() <= KeepWholeLines && fitsOnNewPage && !context.AtPageTop()) {
            context.BreakPage();
            rect = Rect{x, context.CurY, x + width, context.CurY + least};
            height = helper.MeasureTextBlock(canvas, rect, text, MaxLines);
            lines.reset();
        } else if (context.Fits(height) && lines->lines.size() <= KeepWholeLines) {
            // Too tall for a page with what follows: it stays whole here, and what follows goes on.
            lines.reset();
        }
    }
    if (!lines) {
        context.PlaceOnPage();
        rect = Rect{x, context.CurY, x + width, context.CurY + height};
        if (context.Printing) {
            height = helper.DrawTextBlock(canvas, rect, text, MaxLines);
            if (Marked) {
                context.PrintText(x - MarkOffsetX, context.CurY + height / 2 - MarkRaise, Mark);
            }
        } else {
            height = helper.MeasureTextBlock(canvas, rect, text, MaxLines);
        }
        return height;
    }

    // Too tall for the rest of the page: line by line, closing a frame part on every page the box spans.
    printLineByLine(context, *lines, x, width, Marked, flow);
    return 0;
}

int boxStartHeight(TPrintContext& context, const QString& text, int width, const BoxFlow& flow)
{
    Canvas& canvas = context.canvas();
    const Rect rect{0, 0, width, context.FromDeviceY(canvas.textHeight(LineHeightReference))};
    const int page = context.ContentLimit() - TPrintContext::TopAfterBreak;
    const int whole = context.DrawHelper.MeasureTextBlock(canvas, rect, text, 0, page) + flow.keepWithNext;
    if (whole <= page) {
        const BoxLines lines = boxLines(context, text, width, KeepWholeLines + 1);
        if (lines.lines.size() <= KeepWholeLines) {
            return whole;
        }
        return std::min(whole, LineGap + lines.heights[0] + lines.heights[1] + FrameOverhang);
    }
    const BoxLines lines = boxLines(context, text, width, 2);
    int start = LineGap + FrameOverhang;
    for (int height : lines.heights) {
        start += height;
    }
    return start;
}

// The text a memo box shows: its own, or the placeholder when it is empty but for blanks and line breaks.
QString shownMemoText(const QString& text, bool Mandatory)
{
    if (!trimBlanks(text).isEmpty()) {
        return text;
    }
    return (Mandatory ? QStringLiteral("< hier fehlt noch Ihre Pflichteingabe >")
                      : QStringLiteral("< keine Eingabe >")) +
           QStringLiteral("\r\n");
}

int PrintMemoField(TPrintContext& context, const QString& text, int x, int width, bool Mandatory, int MaxLines,
                   bool Marked, int MinHeight, const BoxFlow& flow)
{
    return PrintFieldBox(context, shownMemoText(text, Mandatory), x, width, MaxLines, Marked, MinHeight, flow);
}

int measureEditField(TPrintContext& context, const QString& text, int width, bool Mandatory)
{
    Canvas& canvas = context.canvas();
    const Rect rect{0, 0, width, context.FromDeviceY(canvas.textHeight(LineHeightReference))};
    return context.DrawHelper.MeasureTextBlock(canvas, rect, shownMemoText(text + QStringLiteral("\r\n"), Mandatory),
                                               0);
}

int PrintEditField(TPrintContext& context, const QString& text, int x, int width, bool Mandatory, int MaxLines,
                   bool Marked, int MinHeight, const BoxFlow& flow)
{
    return PrintMemoField(context, text + QStringLiteral("\r\n"), x, width, Mandatory, MaxLines, Marked, MinHeight,
                          flow);
}

void DrawFieldFrame(TPrintContext& context, int top, int left, int width, int height, bool Marked)
{
    context.PlaceOnPage();
    if (!context.Printing) {
        return;
    }
    // The job set the helper up at the printer's resolution, so its frame is the one every text box gets.
    context.DrawHelper.DrawFrame(context.canvas(), left, top, width, height);
    if (Marked) {
        context.PrintText(left - MarkOffsetX, top + height / 2, Mark);
    }
}

void DrawCheckBox(TPrintContext& context, int x, int y, int size, bool checked)
{
    context.PlaceOnPage();
    if (!context.Printing) {
        return;
    }
    context.canvas().rectangle(context.ToDeviceX(x), context.ToDeviceY(y), context.ToDeviceX(x + size),
                               context.ToDeviceY(y + size));
    if (checked) {
        drawCross(context, x, y, size);
    }
}

void DrawRadioButton(TPrintContext& context, int x, int y, int size, bool checked)
{
    context.PlaceOnPage();
    if (!context.Printing) {
        return;
    }
    context.canvas().ellipse(context.ToDeviceX(x), context.ToDeviceY(y), context.ToDeviceX(x + size),
                             context.ToDeviceY(y + size));
    if (checked) {
        drawCross(context, x, y, size);
    }
}
