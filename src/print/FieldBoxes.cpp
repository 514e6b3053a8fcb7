#include "print/FieldBoxes.h"

#include "print/PrintContext.h"

#include <algorithm>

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

int PrintFieldBox(TPrintContext& context, const QString& text, int x, int width, int MaxLines, bool Marked,
                  int MinHeight)
{
    TDrawHelper& helper = context.DrawHelper;
    Canvas& canvas = context.canvas();

    // The least box is one text line high.
    const int least = std::max(context.FromDeviceY(canvas.textHeight(LineHeightReference)), MinHeight);
    Rect rect{x, context.CurY, x + width, context.CurY + least};
    // Measuring may stop as soon as the box is known not to fit on the rest of the page.
    int height = helper.MeasureTextBlock(canvas, rect, text, MaxLines, context.BottomLimit - context.CurY);
    if (context.CurY + height <= context.BottomLimit) {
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
    const QStringList lines = helper.SplitIntoLines(canvas, width, text);
    context.Advance(0, LineGap, 0);
    int top = context.CurY;
    bool partHasLines = false;
    const qsizetype count = MaxLines > 0 ? std::min<qsizetype>(MaxLines, lines.size()) : lines.size();
    for (qsizetype i = 0; i < count; ++i) {
        const QString& line = lines[i];
        context.SetPrintFont(PrintFontName, FieldFontSize, false);
        int lineHeight = context.FromDeviceY(canvas.textHeight(line));
        if (lineHeight == 0) {
            lineHeight = context.FromDeviceY(canvas.textHeight(LineHeightReference));
        }
        lineHeight += LineGap;
        if (!context.Fits(lineHeight)) {
            // The box began so low that not even its first line fits above the footer: it begins on the next page.
            if (partHasLines) {
                DrawFieldFrame(context, top - FrameOverhang, x, width, context.CurY + FrameOverhang - top, Marked);
            }
            context.BreakPage();
            top = context.CurY;
            partHasLines = false;
        }
        context.PrintText(x + LineIndent, context.CurY, line);
        partHasLines = true;
        const bool closed = !context.Fits(2 * lineHeight);
        if (closed) {
            DrawFieldFrame(context, top - FrameOverhang, x, width, context.CurY + lineHeight + FrameOverhang - top,
                           Marked);
        }
        // After a closed frame part this always breaks the page.
        context.Advance(0, lineHeight, 0);
        if (closed) {
            top = context.CurY;
            partHasLines = false;
        }
    }
    // When the last line closed the part of its page, the box is complete: no empty part follows on a page of its
    // own. A box without any line still gets its frame.
    if (partHasLines || count == 0) {
        DrawFieldFrame(context, top - FrameOverhang, x, width, context.CurY + FrameOverhang - top, Marked);
    }
    return 0;
}

namespace {

// The text a memo box shows: its own, or the placeholder when it is empty but for blanks and line breaks.
QString shownText(const QString& text, bool Mandatory)
{
    if (!trimBlanks(text).isEmpty()) {
        return text;
    }
    return (Mandatory ? QStringLiteral("< hier fehlt noch Ihre Pflichteingabe >")
                      : QStringLiteral("< keine Eingabe >")) +
           QStringLiteral("\r\n");
}

} // namespace

int PrintMemoField(TPrintContext& context, const QString& text, int x, int width, bool Mandatory, int MaxLines,
                   bool Marked, int MinHeight)
{
    return PrintFieldBox(context, shownText(text, Mandatory), x, width, MaxLines, Marked, MinHeight);
}

int measureEditField(TPrintContext& context, const QString& text, int width, bool Mandatory)
{
    Canvas& canvas = context.canvas();
    const Rect rect{0, 0, width, context.FromDeviceY(canvas.textHeight(LineHeightReference))};
    return context.DrawHelper.MeasureTextBlock(canvas, rect, shownText(text + QStringLiteral("\r\n"), Mandatory), 0);
}

int PrintEditField(TPrintContext& context, const QString& text, int x, int width, bool Mandatory, int MaxLines,
                   bool Marked, int MinHeight)
{
    return PrintMemoField(context, text + QStringLiteral("\r\n"), x, width, Mandatory, MaxLines, Marked, MinHeight);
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
