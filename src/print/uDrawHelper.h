// Form vocabulary: TDrawHelper, StringIterator, CutWord, FillLine and their members.
#pragma once

#include "print/PrintDevice.h"
#include "print/PrintStyle.h"

#include <QString>
#include <QStringList>

#include <limits>
#include <optional>
#include <utility>
#include <vector>

// Text layout on a print canvas: measuring, wrapping and drawing framed text boxes. Lengths are in tenths of a
// millimetre; the canvas works in device pixels.

// Tenths of a millimetre to device pixels and back at a resolution in pixels per inch, rounded half up and cut
// toward zero. Throw LumoraError when the product or the result leaves the 32-bit range.
int toDevice(int value, int pixelsPerInch);
int fromDevice(int pixels, int pixelsPerInch);

// Length of the longest front of the word that is at most width pixels wide in the canvas font, cut between two
// characters (never inside a surrogate pair or before a mark); at least one character. Only as much of the word is
// measured as can fit, so that breaking a long word line by line stays linear in its length.
qsizetype fittingLength(Canvas& canvas, QStringView word, int width);

// Where a word wider than the width is broken: after the last "-", "/", ".", "@" or "_" among the last characters
// that fit, else after the last character that fits. The whole word's length when it fits.
qsizetype breakLength(Canvas& canvas, QStringView word, int width);

// Whether head, a blank and the word are at most width pixels wide; a long word is measured only as far as it can
// fit.
bool fitsWithin(Canvas& canvas, QStringView head, QStringView word, int width);

// Characters with codes up to the blank are removed from the front, or from both ends.
QString trimLeftBlanks(const QString& text);
QString trimBlanks(const QString& text);

// Cuts a text into words once and hands them out in order. Blanks and CRs separate words and leave no trace; a LF
// stays at the front of the word after it, so the reader sees where a new line starts. A LF not followed by a word
// is a piece of its own.
class StringIterator
{
public:
    explicit StringIterator(const QString& text);

    bool HasNext() const { return Index < qsizetype(Words.size()); }
    // The next piece; throws LumoraError "no word remaining" after the last one.
    QString Next();

private:
    QString m_text;
    std::vector<std::pair<qsizetype, qsizetype>> Words; // start and length of each piece in m_text
    qsizetype Index = 0;
};

// What is left of a text while its lines are filled: a position in the text, so words are cut off without copying
// the rest, and the word that the last line gave back, if any. A word given back is always a piece of the text (a
// whole word or the rest of a broken one), so it is kept as a range: a word of a megabyte broken over thousands of
// lines is never copied.
class TextRest
{
public:
    explicit TextRest(const QString& text);

    bool isEmpty() const { return !m_back && m_pos >= m_end; }
    QString toString() const;
    // Drops the characters up to the blank at the end (a final line break among them).
    void trimRight();
    void clear();

private:
    friend void CutWord(TextRest& text, QString& word, bool& lineBreak);
    friend class TDrawHelper;

    struct Range
    {
        qsizetype start = 0;
        qsizetype end = 0;
    };

    // Cuts the first word off, as CutWord does, and tells where it lies in the text.
    Range take(bool& lineBreak);
    QStringView view(Range word) const { return QStringView(m_text).sliced(word.start, word.end - word.start); }
    // Puts a word back in front, followed by CR LF after a line break and by a blank otherwise.
    void giveBack(Range word, bool lineBreak);

    QString m_text;
    qsizetype m_pos = 0;
    qsizetype m_end = 0;
    std::optional<Range> m_back;
    bool m_backBreak = false;
};

// Cuts the first word off the text: the characters up to the first blank, CR or LF (empty when the text begins with
// one). The blanks, CRs and LFs after it are passed over, up to and including the first LF; lineBreak tells whether
// a LF was passed.
void CutWord(TextRest& text, QString& word, bool& lineBreak);

// A box on the page in tenths of a millimetre.
struct Rect
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

// Lays plain text out in framed boxes, left-aligned, in the canvas's current font, which it leaves as it found it.
// The owner sets the resolution and the insets.
class TDrawHelper
{
public:
    int PixelsPerInchX = 1;
    int PixelsPerInchY = 1;
    int InsetLeft = 10;
    int InsetRight = 10;
    int InsetTop = 5;
    int InsetBottom = 0;
    FontDef SavedFont{PrintFontName, FieldFontSize, false};

    // Height of the box of the text in the rectangle; MaxLines 0 is no limit. Draws nothing. Whoever only needs to
    // know whether the box fits in heightLimit lets it stop there: past the limit it returns some greater height.
    int MeasureTextBlock(Canvas& canvas, const Rect& rect, const QString& text, int MaxLines,
                         int heightLimit = std::numeric_limits<int>::max());
    // Draws the text wrapped in the rectangle and the frame around it; returns the height MeasureTextBlock gives.
    int DrawTextBlock(Canvas& canvas, const Rect& rect, const QString& text, int MaxLines);
    // The lines of the text for a box of that width (insets included), words joined by single blanks, one entry
    // per line break of the text and an empty entry per empty line. Words wider than the box are broken.
    QStringList SplitIntoLines(Canvas& canvas, int width, const QString& text);
    // The frame of a box: a closed line around it, drawn in device pixels of the helper's resolution.
    void DrawFrame(Canvas& canvas, int left, int top, int width, int height);

    int ToDeviceX(int value) const { return toDevice(value, PixelsPerInchX); }
    int ToDeviceY(int value) const { return toDevice(value, PixelsPerInchY); }
    int FromDeviceX(int pixels) const { return fromDevice(pixels, PixelsPerInchX); }
    int FromDeviceY(int pixels) const { return fromDevice(pixels, PixelsPerInchY); }

    // Fills one line of at most width (0.1 mm) from the front of the text. A word that does not fit goes back to
    // the text, unless it is the line's first word; then it is broken where it stops fitting.
    void FillLine(Canvas& canvas, int width, TextRest& text, QString& line, bool& lineBreak);

private:
    int layOutBlock(Canvas& canvas, const Rect& rect, const QString& text, int MaxLines, bool draw, int heightLimit);

    // A print job splits every box that runs over pages twice, once in each pass: the last lines are kept with what
    // they were made of.
    struct Split
    {
        const Canvas* canvas = nullptr;
        FontDef font;
        int available = 0;
        QString text;
        QStringList lines;
    };
    Split m_lastSplit;
};
