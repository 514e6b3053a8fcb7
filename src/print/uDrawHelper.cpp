#include "print/uDrawHelper.h"

#include "core/Blank.h"
#include "core/LumoraError.h"

#include <QtNumeric>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

[[noreturn]] void overflow()
{
    throw LumoraError(QStringLiteral("Integer-Überlauf"));
}

int checkedProduct(int a, int b)
{
    int product = 0;
    if (qMulOverflow(a, b, &product)) {
        overflow();
    }
    return product;
}

int roundedToInt(double quotient)
{
    const double result = std::trunc(quotient + 0.5);
    if (!std::isfinite(result) || result < double(std::numeric_limits<int>::min()) ||
        result > double(std::numeric_limits<int>::max())) {
        overflow();
    }
    return int(result);
}

bool isSeparator(QChar c)
{
    return c == u' ' || c == u'\r' || c == u'\n';
}

// Where a character may be cut from the one before it: not inside a surrogate pair, not before a combining mark.
bool canBreakBefore(QStringView text, qsizetype i)
{
    return i <= 0 || i >= text.size() || !(text[i].isLowSurrogate() || text[i].isMark());
}

// A long word is measured in fronts of this many characters and twice as many each time after.
constexpr qsizetype FirstProbe = 64;

// The characters after which a long word breaks best, and how far back from the last character that fits one is
// looked for.
constexpr QStringView BreakAfter = u"-/.@_";
constexpr qsizetype PreferredBreakReach = 15;

} // namespace

qsizetype fittingLength(Canvas& canvas, QStringView word, int width)
{
    // Growing fronts are measured until one is too wide, so that a long word costs only what can fit of it; the
    // longest front that fits is then found by halving between the last two.
    qsizetype low = 0;
    qsizetype high = 0;
    for (qsizetype probe = FirstProbe;; probe *= 2) {
        const qsizetype length = std::min(probe, word.size());
        if (canvas.textWidth(word.first(length).toString()) > width) {
            high = length - 1;
            break;
        }
        if (length == word.size()) {
            return length;
        }
        low = length;
    }
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (canvas.textWidth(word.first(mid).toString()) <= width) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    while (low > 0 && !canBreakBefore(word, low)) {
        --low;
    }
    if (low == 0) {
        // Not even one character fits: it stands alone, so that the text always shrinks.
        low = 1;
        while (low < word.size() && !canBreakBefore(word, low)) {
            ++low;
        }
    }
    return low;
}

qsizetype breakLength(Canvas& canvas, QStringView word, int width)
{
    const qsizetype fit = fittingLength(canvas, word, width);
    if (fit >= word.size()) {
        return fit;
    }
    // A reader finds the rest of "Waldburg-Zeil", a path or an address more easily after its own separator. The
    // line keeps at least one character before the separator, and at most a short stretch is given up for it.
    for (qsizetype cut = fit; cut >= 2 && cut > fit - PreferredBreakReach; --cut) {
        if (BreakAfter.contains(word[cut - 1]) && canBreakBefore(word, cut)) {
            return cut;
        }
    }
    return fit;
}

bool fitsWithin(Canvas& canvas, QStringView head, QStringView word, int width)
{
    QString candidate;
    candidate.reserve(head.size() + 1 + std::min(word.size(), FirstProbe));
    candidate += head;
    candidate += u' ';
    for (qsizetype probe = FirstProbe;; probe *= 2) {
        const qsizetype length = std::min(probe, word.size());
        candidate.truncate(head.size() + 1);
        candidate += word.first(length);
        if (canvas.textWidth(candidate) > width) {
            return false;
        }
        if (length == word.size()) {
            return true;
        }
    }
}

int toDevice(int value, int pixelsPerInch)
{
    return roundedToInt(checkedProduct(value, pixelsPerInch) / 254.0);
}

int fromDevice(int pixels, int pixelsPerInch)
{
    return roundedToInt(checkedProduct(pixels, 254) / double(pixelsPerInch));
}

QString trimLeftBlanks(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && isBlank(text[i])) {
        ++i;
    }
    return i == 0 ? text : text.mid(i);
}

QString trimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && isBlank(text[end - 1])) {
        --end;
    }
    return text.sliced(begin, end - begin);
}

StringIterator::StringIterator(const QString& text) : m_text(text)
{
    // A LF neither ends nor starts a piece: it stays at the front of the piece being collected.
    qsizetype start = 0;
    for (qsizetype i = 0; i < m_text.size(); ++i) {
        const QChar c = m_text[i];
        if (c == u' ' || c == u'\r') {
            if (i > start) {
                Words.emplace_back(start, i - start);
            }
            start = i + 1;
        }
    }
    if (m_text.size() > start) {
        Words.emplace_back(start, m_text.size() - start);
    }
}

QString StringIterator::Next()
{
    if (!HasNext()) {
        throw LumoraError(QStringLiteral("no word remaining"));
    }
    const auto [start, length] = Words[size_t(Index)];
    ++Index;
    return m_text.mid(start, length);
}

TextRest::TextRest(const QString& text) : m_text(text), m_end(text.size()) {}

QString TextRest::toString() const
{
    QString result;
    if (m_back) {
        result = view(*m_back).toString() + (m_backBreak ? QStringLiteral("\r\n") : QStringLiteral(" "));
    }
    result += QStringView(m_text).sliced(m_pos, m_end - m_pos);
    return result;
}

void TextRest::trimRight()
{
    while (m_end > m_pos && isBlank(m_text[m_end - 1])) {
        --m_end;
    }
}

void TextRest::clear()
{
    m_back.reset();
    m_pos = m_end;
}

void TextRest::giveBack(Range word, bool lineBreak)
{
    m_back = word;
    m_backBreak = lineBreak;
}

TextRest::Range TextRest::take(bool& lineBreak)
{
    // A word given back is followed by one blank or by CR LF, and the text behind it begins where cutting that word
    // stopped before: cutting it again passes over exactly that separator and leaves the same text.
    if (m_back) {
        const Range word = *m_back;
        lineBreak = m_backBreak;
        m_back.reset();
        return word;
    }
    qsizetype i = m_pos;
    while (i < m_end && !isSeparator(m_text[i])) {
        ++i;
    }
    const Range word{m_pos, i};
    lineBreak = false;
    while (i < m_end && isSeparator(m_text[i])) {
        const QChar c = m_text[i++];
        if (c == u'\n') {
            lineBreak = true;
            break;
        }
    }
    m_pos = i;
    return word;
}

void CutWord(TextRest& text, QString& word, bool& lineBreak)
{
    // The word's buffer is reused from one word to the next.
    const TextRest::Range range = text.take(lineBreak);
    word.resize(0);
    word.append(text.view(range));
}

void TDrawHelper::FillLine(Canvas& canvas, int width, TextRest& text, QString& line, bool& lineBreak)
{
    const int maxWidth = ToDeviceX(width);
    line.clear();
    TextRest::Range word;
    bool fits = true;
    do {
        line += u' ';
        line += text.view(word);
        word = text.take(lineBreak);
        line = trimLeftBlanks(line);
        fits = fitsWithin(canvas, line, text.view(word), maxWidth);
    } while (fits && !text.isEmpty() && !lineBreak);

    const QStringView last = text.view(word);
    if (!fits) {
        if (!line.isEmpty()) {
            text.giveBack(word, lineBreak);
        } else {
            // A word wider than the line is broken where it stops fitting; the rest begins the next line.
            const qsizetype cut = breakLength(canvas, last, maxWidth);
            line = last.first(cut).toString();
            if (cut < last.size()) {
                text.giveBack(TextRest::Range{word.start + cut, word.end}, lineBreak);
            }
        }
    } else if (line.isEmpty()) {
        line = last.toString();
    } else {
        line += u' ';
        line += last;
    }
}

int TDrawHelper::layOutBlock(Canvas& canvas, const Rect& rect, const QString& text, int MaxLines, bool draw,
                             int heightLimit)
{
    SavedFont = canvas.font();
    TextRest rest(text);
    rest.trimRight();

    const int textWidth = std::abs(rect.Right - rect.Left - InsetLeft - InsetRight);
    const int startHeight = ToDeviceY(std::abs(rect.Bottom - rect.Top));
    const int gap = ToDeviceY(LineGap);
    const int x0 = ToDeviceX(rect.Left + InsetLeft);
    const int y0 = ToDeviceY(rect.Top + InsetTop);
    const int areaWidth = ToDeviceX(textWidth);

    int lines = 0;
    int y = 0;
    QString line;
    bool lineBreak = false;
    while (!rest.isEmpty() && (MaxLines == 0 || lines < MaxLines)) {
        if (MaxLines > 0 && lines == MaxLines - 1) {
            // The last permitted line takes all the rest, unwrapped.
            line = rest.toString();
            rest.clear();
        } else {
            FillLine(canvas, textWidth, rest, line, lineBreak);
            if (line.isEmpty() && !lineBreak) {
                CutWord(rest, line, lineBreak);
            }
        }
        const int lineHeight = canvas.textHeight(line);
        if (draw) {
            canvas.textRect(QRect(x0, y0 + y, areaWidth, lineHeight), x0, y0 + y, line);
        }
        if (line.isEmpty() || lineHeight == 0) {
            y += canvas.textHeight(LineHeightReference);
        } else {
            y += lineHeight + gap;
        }
        ++lines;
        if (FromDeviceY(y) + InsetTop + InsetBottom > heightLimit) {
            break;
        }
    }

    const int height = std::max(FromDeviceY(startHeight), FromDeviceY(y) + InsetTop + InsetBottom);
    if (draw) {
        DrawFrame(canvas, FromDeviceX(x0) - InsetLeft, FromDeviceY(y0) - InsetTop,
                  FromDeviceX(areaWidth) + InsetLeft + InsetRight, FromDeviceY(ToDeviceY(height)));
    }
    canvas.setFont(SavedFont);
    return height;
}

int TDrawHelper::MeasureTextBlock(Canvas& canvas, const Rect& rect, const QString& text, int MaxLines, int heightLimit)
{
    return layOutBlock(canvas, rect, text, MaxLines, false, heightLimit);
}

int TDrawHelper::DrawTextBlock(Canvas& canvas, const Rect& rect, const QString& text, int MaxLines)
{
    return layOutBlock(canvas, rect, text, MaxLines, true, std::numeric_limits<int>::max());
}

QStringList TDrawHelper::SplitIntoLines(Canvas& canvas, int width, const QString& text)
{
    QStringList lines;
    if (width <= 0 || text.isEmpty()) {
        return lines;
    }
    SavedFont = canvas.font();
    const int available = ToDeviceX(width - InsetLeft - InsetRight);
    if (m_lastSplit.canvas == &canvas && m_lastSplit.font == SavedFont && m_lastSplit.available == available &&
        m_lastSplit.text == text) {
        return m_lastSplit.lines;
    }

    StringIterator words(text);
    QString current;
    while (words.HasNext()) {
        QString piece = words.Next();
        bool alone = true; // the piece begins the current line
        if (piece.contains(u'\n')) {
            lines.append(trimLeftBlanks(current));
            piece.remove(u'\n');
            current = piece; // a piece holds no blank and no CR
        } else if (current.isEmpty()) {
            current = piece;
        } else if (fitsWithin(canvas, current, piece, available)) {
            current += u' ';
            current += piece;
            alone = false;
        } else {
            lines.append(trimLeftBlanks(current));
            current = piece;
        }
        if (alone) {
            // A word wider than the box is broken where it stops fitting, in as many lines as it needs.
            qsizetype start = 0;
            for (;;) {
                const QStringView rest = QStringView(current).sliced(start);
                const qsizetype cut = breakLength(canvas, rest, available);
                if (cut >= rest.size()) {
                    break;
                }
                lines.append(rest.first(cut).toString());
                start += cut;
            }
            current.remove(0, start);
        }
    }
    if (!current.isEmpty()) {
        lines.append(trimLeftBlanks(current));
    }
    m_lastSplit = Split{&canvas, SavedFont, available, text, lines};
    return lines;
}

void TDrawHelper::DrawFrame(Canvas& canvas, int left, int top, int width, int height)
{
    const int x1 = ToDeviceX(left);
    const int x2 = ToDeviceX(left + width);
    const int y1 = ToDeviceY(top);
    const int y2 = ToDeviceY(top + height);
    canvas.polyline({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}});
}
