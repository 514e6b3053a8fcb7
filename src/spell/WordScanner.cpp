#include "spell/WordScanner.h"

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c.isMark();
}

bool isHyphen(QChar c)
{
    return c == QLatin1Char('-') || c == QChar(0x2010) || c == QChar(0x2011);
}

bool looksLikeAddress(QStringView piece)
{
    return piece.contains(QLatin1Char('@')) || piece.contains(u"://") || piece.startsWith(u"www.", Qt::CaseInsensitive);
}

void scanPiece(QStringView text, qsizetype from, qsizetype to, QList<WordSpan>& words)
{
    if (looksLikeAddress(text.sliced(from, to - from))) {
        return;
    }
    qsizetype i = from;
    while (i < to) {
        if (!isWordChar(text[i])) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        bool digit = false;
        while (i < to) {
            if (isWordChar(text[i])) {
                digit = digit || text[i].isDigit();
                ++i;
            } else if (isHyphen(text[i]) && i + 1 < to && isWordChar(text[i + 1])) {
                ++i;
            } else {
                break;
            }
        }
        const qsizetype length = i - start;
        if (!digit && length > 1) {
            words.append({start, length, i < to && text[i] == QLatin1Char('.')});
        }
    }
}

} // namespace

QList<WordSpan> wordsToCheck(QStringView text, qsizetype from, qsizetype to)
{
    QList<WordSpan> words;
    qsizetype i = qMax<qsizetype>(from, 0);
    to = qMin(to, text.size());
    while (i < to) {
        while (i < to && text[i].isSpace()) {
            ++i;
        }
        const qsizetype start = i;
        while (i < to && !text[i].isSpace()) {
            ++i;
        }
        if (i > start) {
            scanPiece(text, start, i, words);
        }
    }
    return words;
}

qsizetype pieceStart(QStringView text, qsizetype position)
{
    position = qBound<qsizetype>(0, position, text.size());
    while (position > 0 && !text[position - 1].isSpace()) {
        --position;
    }
    return position;
}

qsizetype pieceEnd(QStringView text, qsizetype position)
{
    position = qBound<qsizetype>(0, position, text.size());
    while (position < text.size() && !text[position].isSpace()) {
        ++position;
    }
    return position;
}
