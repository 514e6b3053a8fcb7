#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <map>

// Reads a PDF back as Qt's PDF writer writes it: the pages in order, their size, the text on them with its
// position, and the fonts. It is what the tests need to check a printout on every platform the program is
// built for (Poppler has no Windows build), not a reader for PDFs of other origins.
class PdfText
{
public:
    // One run of text as one drawText call left it: for each character the left and right edge of its glyph,
    // and the run's baseline, in points from the page's top-left corner.
    struct Run
    {
        QString text;
        QList<qreal> left;
        QList<qreal> right;
        qreal baseline = 0;
        qreal size = 0;
    };

    // False when the file cannot be read or is not laid out as Qt writes PDFs.
    bool load(const QString& fileName);

    int numPages() const { return int(m_pages.size()); }
    QSizeF pageSize(int page) const { return m_pages.at(page).size; }
    const QList<Run>& runs(int page) const { return m_pages.at(page).runs; }
    // The page's lines from top to bottom, the runs on one baseline from left to right, separated by a blank.
    QString text(int page) const;
    // The boxes, in points from the top-left corner, of every place where `needle` is written within one run.
    QList<QRectF> search(int page, const QString& needle) const;
    // The base names of the embedded fonts, such as "LiberationSans-Bold".
    QStringList fontNames() const;
    // An entry of the document information, such as "Title" or "Creator"; empty when there is none.
    QString info(const char* key) const;
    // The XMP metadata of the document, empty when it has none.
    QString metadata() const;

private:
    struct Font
    {
        QString name;
        QHash<int, QString> toUnicode;
        QHash<int, qreal> widths; // per glyph, in thousandths of the font size
    };
    struct Page
    {
        QSizeF size;
        QList<Run> runs;
    };

    QByteArray object(int number) const;
    QByteArray stream(int number) const;
    const Font& font(int number);
    bool readPage(int number);

    QByteArray m_data;
    QByteArray m_trailer;
    QHash<int, qsizetype> m_offsets;
    std::map<int, Font> m_fonts; // node-based: a font stays where it is while others are added
    QList<Page> m_pages;
};
