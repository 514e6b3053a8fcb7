#pragma once

#include <QList>
#include <QStringView>

// Finds the words of a text that spell checking looks at. A word is a run of letters (with their combining marks)
// that may hold single hyphens between letters ("E-Mail"). Left out: single letters, anything with a digit in it
// ("ICD-10", "5-893"), and every word of a blank-separated piece that looks like an e-mail or web address.
// Apostrophes end a word, so "geht's" gives "geht".

struct WordSpan
{
    qsizetype start = 0;
    qsizetype length = 0;
    bool followedByPeriod = false; // "bzw." is known to the dictionary only with its period

    qsizetype end() const { return start + length; }
    bool operator==(const WordSpan&) const = default;
};

// The words lying in text[from, to); from and to must be piece boundaries (see below) or the text's ends.
QList<WordSpan> wordsToCheck(QStringView text, qsizetype from, qsizetype to);

// Pieces are the runs of non-blank characters; no word reaches over a blank. The start of the piece holding
// position, or position itself when a blank lies before it.
qsizetype pieceStart(QStringView text, qsizetype position);
// The end of the piece holding the character before position: the first blank at or after position.
qsizetype pieceEnd(QStringView text, qsizetype position);
