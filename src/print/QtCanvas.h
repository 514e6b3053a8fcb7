#pragma once

#include "print/PrintDevice.h"
#include "print/PrintStyle.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRawFont>

#include <array>
#include <memory>
#include <vector>

// The canvas of a paint device through a QPainter: a real printer, a PDF file or the preview alike. Metrics are
// taken at the measuring resolution, the device's own unless told otherwise, also before the document begins. Text
// is measured and drawn without kerning, so that a line breaks at the same place on every printer and in every PDF
// viewer; the width of a text is then the sum of its characters' advances, which the canvas keeps per font instead
// of shaping every text it is asked about. A character that no font on the system has is drawn as an empty box as
// wide as a digit, and what follows it is drawn on in the fonts that have it.
class QtCanvas : public Canvas
{
public:
    explicit QtCanvas(QPaintDevice& device);

    // Lets the canvas draw with an active painter on its device; nullptr again when the document ends. Lines are
    // drawn in black, as wide as the pen width says on every resolution.
    void attach(QPainter* painter);
    // Measures anew after the device's resolution changed.
    void resetMetrics();

    FontDef font() const override { return m_font; }
    void setFont(const FontDef& font) override;

    int textWidth(const QString& text) override;
    int textHeight(const QString& text) override;
    bool setMeasuringResolution(int pixelsPerInch) override;

    void textOut(int x, int y, const QString& text) override;
    void textRect(const QRect& clip, int x, int y, const QString& text) override;

    qreal penWidth() const override { return m_penWidth; }
    void setPenWidth(qreal points) override;

    void polyline(const QList<QPoint>& points) override;
    void rectangle(int left, int top, int right, int bottom) override;
    void ellipse(int left, int top, int right, int bottom) override;

private:
    // Advances of the characters of one font in 1/64 pixel of the measuring resolution, as the font engine adds
    // them up, and which characters no font has.
    struct Advances
    {
        FontDef font;
        std::array<int, 0x300> latin; // -1 until asked for
        QHash<char16_t, int> other;
        QHash<char32_t, bool> missing;
    };
    // A stretch of a text that the fonts draw, or one character (with its marks) that none of them has.
    struct Piece
    {
        qsizetype start = 0;
        qsizetype length = 0;
        bool missing = false;
    };
    void selectFont(const FontDef& font);
    void applyPen();
    int advance(char16_t c);
    bool isMissing(char32_t c);
    // The pieces of a text that holds a character no font has; empty when the fonts have every one of them.
    QList<Piece> pieces(const QString& text);
    qreal pieceWidth(const QString& text, const Piece& piece);
    qreal missingAdvance() const;
    void drawText(int x, int y, const QString& text);
    void drawRun(QPointF baseline, const QString& text);
    bool drawSimpleText(QPointF baseline, const QString& text);
    void drawMissingBox(QPointF baseline);
    // Device pixels per pixel of the measuring resolution.
    qreal scale() const;
    // The glyphs of the blank and the no-break space in a font of a drawn text, looked up once per font.
    const QList<quint32>& blankGlyphs(const QRawFont& font);

    QPaintDevice& m_device;
    QImage m_measuringImage; // stands for a device of the measuring resolution, when that is not the device's own
    int m_measuringResolution = 0;
    qreal m_penWidth = FrameLineWidth;
    QPainter* m_painter = nullptr;
    FontDef m_font;
    QFont m_qfont;
    QFontMetrics m_metrics;   // at the measuring resolution
    QFontMetricsF m_metricsF; // at the measuring resolution
    QFontMetricsF m_deviceMetrics;
    QRawFont m_rawFont; // the current font as the device's font engine has it
    std::vector<std::unique_ptr<Advances>> m_advances;
    Advances* m_current = nullptr;
    std::vector<std::pair<QRawFont, QList<quint32>>> m_blankGlyphs;
};

// The family "Arial" is printed in Liberation Sans, which has the same metrics, wherever Arial itself is missing.
void ensurePrintFonts();
