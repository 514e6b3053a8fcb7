#pragma once

#include "print/PrintDevice.h"
#include "print/PrintStyle.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QRawFont>

#include <array>
#include <memory>
#include <vector>

// The canvas of a paint device through a QPainter: a real printer, a PDF file or the preview alike. Metrics are
// taken on the device, so they are in its device pixels also before the document begins. Text is measured and
// drawn without kerning, so that a line breaks at the same place on every printer and in every PDF viewer; the
// width of a text is then the sum of its characters' advances, which the canvas keeps per font instead of shaping
// every text it is asked about.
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

    void textOut(int x, int y, const QString& text) override;
    void textRect(const QRect& clip, int x, int y, const QString& text) override;

    qreal penWidth() const override { return m_penWidth; }
    void setPenWidth(qreal points) override;

    void polyline(const QList<QPoint>& points) override;
    void rectangle(int left, int top, int right, int bottom) override;
    void ellipse(int left, int top, int right, int bottom) override;

private:
    // Advances of the characters of one font in 1/64 pixel, as the font engine adds them up.
    struct Advances
    {
        FontDef font;
        std::array<int, 0x300> latin; // -1 until asked for
        QHash<char16_t, int> other;
    };
    void selectFont(const FontDef& font);
    void applyPen();
    int advance(char16_t c);
    void drawText(int x, int y, const QString& text);
    bool drawSimpleText(QPoint baseline, const QString& text);
    // The glyphs of the blank and the no-break space in a font of a drawn text, looked up once per font.
    const QList<quint32>& blankGlyphs(const QRawFont& font);

    QPaintDevice& m_device;
    qreal m_penWidth = FrameLineWidth;
    QPainter* m_painter = nullptr;
    FontDef m_font;
    QFont m_qfont;
    QFontMetrics m_metrics;
    QFontMetricsF m_metricsF;
    QRawFont m_rawFont; // the current font as the device's font engine has it
    std::vector<std::unique_ptr<Advances>> m_advances;
    Advances* m_current = nullptr;
    std::vector<std::pair<QRawFont, QList<quint32>>> m_blankGlyphs;
};

// The family "Arial" is printed in Liberation Sans, which has the same metrics, wherever Arial itself is missing.
void ensurePrintFonts();
