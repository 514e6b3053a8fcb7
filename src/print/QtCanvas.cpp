#include "print/QtCanvas.h"

#include "core/LumoraError.h"
#include "print/PdfFile.h"
#include "print/PrintStyle.h"

#include <QGlyphRun>
#include <QPen>
#include <QRawFont>
#include <QTextLayout>

#include <limits>

namespace {

QFont toQFont(const FontDef& entry)
{
    ensurePrintFonts();
    QFont font(entry.name);
    font.setPointSize(entry.size);
    font.setBold(entry.bold);
    font.setKerning(false);
    // The font's own widths, not those a font engine rounds to its device's pixels, which differ between systems
    // (Windows rounds, Linux does not) and so would break lines in other places.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Characters whose width does not depend on their neighbours: no controls (a tab's width depends on its position),
// no soft hyphen, no marks, no surrogates, no format or directional characters.
bool isSimple(char16_t c)
{
    return (c >= 0x20 && c < 0x7f) || (c >= 0xa0 && c < 0x300 && c != 0xad) || (c >= 0x2010 && c <= 0x2027) ||
           (c >= 0x2030 && c <= 0x205e) || (c >= 0x20a0 && c <= 0x214f);
}

} // namespace

void ensurePrintFonts()
{
    static const bool once = [] {
        QFont::insertSubstitution(PrintFontName, PrintFontStandIn);
        return true;
    }();
    Q_UNUSED(once);
}

QtCanvas::QtCanvas(QPaintDevice& device)
    : m_device(device), m_metrics(QFont(), &device), m_metricsF(QFont(), &device), m_deviceMetrics(QFont(), &device)
{
    selectFont(FontDef{PrintFontName, FieldFontSize, false});
}

void QtCanvas::attach(QPainter* painter)
{
    m_painter = painter;
    if (m_painter) {
        m_painter->setFont(m_qfont);
        // The PDF engine of Qt 6.4 strokes with a stale pen of zero width (a 0.012 pt hairline that viewers show in
        // light grey) until the painter's pen changes; the painter's default pen equals the one wanted here, so
        // setting it alone would change nothing.
        m_painter->setPen(Qt::NoPen);
        applyPen();
        m_painter->setBrush(Qt::NoBrush);
    }
}

void QtCanvas::setPenWidth(qreal points)
{
    if (points != m_penWidth) {
        m_penWidth = points;
        applyPen();
    }
}

void QtCanvas::applyPen()
{
    if (!m_painter) {
        return;
    }
    // Device pixels of the resolution the page is drawn at; mitred corners keep a frame's corners square.
    QPen pen(Qt::black, m_penWidth * m_device.logicalDpiX() / 72.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    pen.setCosmetic(false);
    m_painter->setPen(pen);
}

void QtCanvas::resetMetrics()
{
    m_advances.clear();
    selectFont(m_font);
}

bool QtCanvas::setMeasuringResolution(int pixelsPerInch)
{
    const int resolution = pixelsPerInch == m_device.logicalDpiX() ? 0 : pixelsPerInch;
    if (resolution == m_measuringResolution) {
        return true;
    }
    m_measuringResolution = resolution;
    m_measuringImage = QImage();
    if (resolution > 0) {
        // Qt takes a device's resolution from its dots per metre, rounded back to whole dots per inch.
        m_measuringImage = QImage(1, 1, QImage::Format_Mono);
        const int dotsPerMeter = qRound(resolution / 0.0254);
        m_measuringImage.setDotsPerMeterX(dotsPerMeter);
        m_measuringImage.setDotsPerMeterY(dotsPerMeter);
    }
    resetMetrics();
    return true;
}

qreal QtCanvas::scale() const
{
    return m_measuringResolution > 0 ? qreal(m_device.logicalDpiX()) / m_measuringResolution : 1.0;
}

void QtCanvas::setFont(const FontDef& font)
{
    if (font != m_font) {
        selectFont(font);
    }
}

void QtCanvas::selectFont(const FontDef& font)
{
    m_font = font;
    m_qfont = toQFont(font);
    QPaintDevice* measuring = m_measuringResolution > 0 ? static_cast<QPaintDevice*>(&m_measuringImage) : &m_device;
    m_metrics = QFontMetrics(m_qfont, measuring);
    m_metricsF = QFontMetricsF(m_qfont, measuring);
    m_deviceMetrics = QFontMetricsF(m_qfont, &m_device);
    m_rawFont = QRawFont::fromFont(QFont(m_qfont, &m_device));
    m_current = nullptr;
    for (const auto& advances : m_advances) {
        if (advances->font == font) {
            m_current = advances.get();
        }
    }
    if (!m_current) {
        auto advances = std::make_unique<Advances>();
        advances->font = font;
        advances->latin.fill(-1);
        m_current = advances.get();
        m_advances.push_back(std::move(advances));
    }
    if (m_painter) {
        m_painter->setFont(m_qfont);
    }
}

int QtCanvas::advance(char16_t c)
{
    if (c < m_current->latin.size()) {
        return m_current->latin[c] = qRound(m_metricsF.horizontalAdvance(QChar(c)) * 64);
    }
    const auto it = m_current->other.constFind(c);
    if (it != m_current->other.cend()) {
        return *it;
    }
    return *m_current->other.insert(c, qRound(m_metricsF.horizontalAdvance(QChar(c)) * 64));
}

int QtCanvas::textWidth(const QString& text)
{
    const int* latin = m_current->latin.data();
    qint64 sum = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const int known = u < 0x300 ? latin[u] : -1;
        if (known >= 0) {
            sum += known;
        } else if (isSimple(u)) {
            sum += advance(u);
        } else {
            const QList<Piece> parts = pieces(text);
            if (parts.isEmpty()) {
                return m_metrics.horizontalAdvance(text);
            }
            qreal width = 0;
            for (const Piece& piece : parts) {
                width += pieceWidth(text, piece);
            }
            return qRound(width);
        }
    }
    return int((sum + 32) / 64);
}

namespace {

// Characters that show nothing of their own: blanks, controls, joiners and direction marks.
bool isInvisible(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return false;
    }
}

} // namespace

bool QtCanvas::isMissing(char32_t c)
{
    if (c < 0x300 || isInvisible(c)) {
        return false;
    }
    const auto it = m_current->missing.constFind(c);
    if (it != m_current->missing.cend()) {
        return *it;
    }
    // The font or one that Qt falls back to has it.
    return *m_current->missing.insert(c, !m_metricsF.inFontUcs4(c));
}

QList<QtCanvas::Piece> QtCanvas::pieces(const QString& text)
{
    // Qt lays out a character that no font has with a font engine of empty boxes, and takes the digits, blanks
    // and punctuation after it into that engine's run, which its PDF and picture engines fill black or leave out.
    // So such a character is cut out of the text, with its marks, and the rest laid out around it.
    QList<Piece> result;
    bool anyMissing = false;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const char32_t c = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()
                               ? QChar::surrogateToUcs4(text[i], text[i + 1])
                               : text[i].unicode();
        qsizetype end = i + (c > 0xffff ? 2 : 1);
        if (!isMissing(c)) {
            i = end;
            continue;
        }
        while (end < text.size() &&
               (text[end].isMark() || text[end].isLowSurrogate() || text[end].unicode() == 0x200d ||
                (text[end].unicode() >= 0xfe00 && text[end].unicode() <= 0xfe0f))) {
            ++end;
        }
        if (i > start) {
            result.append(Piece{start, i - start, false});
        }
        result.append(Piece{i, end - i, true});
        anyMissing = true;
        start = i = end;
    }
    if (!anyMissing) {
        return {};
    }
    if (start < text.size()) {
        result.append(Piece{start, text.size() - start, false});
    }
    return result;
}

qreal QtCanvas::missingAdvance() const
{
    return m_metricsF.horizontalAdvance(QChar(u'0'));
}

qreal QtCanvas::pieceWidth(const QString& text, const Piece& piece)
{
    if (piece.missing) {
        return missingAdvance();
    }
    return m_metricsF.horizontalAdvance(text.mid(piece.start, piece.length));
}

int QtCanvas::textHeight(const QString& text)
{
    return text.isEmpty() ? 0 : m_metrics.height();
}

const QList<quint32>& QtCanvas::blankGlyphs(const QRawFont& font)
{
    for (const auto& [known, glyphs] : m_blankGlyphs) {
        if (known == font) {
            return glyphs;
        }
    }
    m_blankGlyphs.emplace_back(font, font.glyphIndexesForString(QStringLiteral(" \u00a0")));
    return m_blankGlyphs.back().second;
}

bool QtCanvas::drawSimpleText(QPointF baseline, const QString& text)
{
    // A text of simple characters that the font has, laid out as the font engine lays it out without kerning: one
    // glyph per character, each at the sum of the advances before it. Anything else takes Qt's full text layout.
    if (!m_rawFont.isValid()) {
        return false;
    }
    const QList<quint32> glyphs = m_rawFont.glyphIndexesForString(text);
    if (glyphs.size() != text.size()) {
        return false;
    }
    const QList<quint32>& blanks = blankGlyphs(m_rawFont);
    QList<quint32> keptGlyphs;
    QList<QPointF> keptPositions;
    keptGlyphs.reserve(glyphs.size());
    keptPositions.reserve(glyphs.size());
    // The advances are those the text was measured with, so the text is as wide on the device as the layout took
    // it to be.
    const qreal toDevice = scale() / 64.0;
    qint64 x = 0; // 1/64 pixel of the measuring resolution
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (glyphs[i] == 0 || !isSimple(c)) {
            return false;
        }
        if (!blanks.contains(glyphs[i])) {
            keptGlyphs.append(glyphs[i]);
            keptPositions.append(QPointF(x * toDevice, 0));
        }
        const int known = c < m_current->latin.size() ? m_current->latin[c] : -1;
        x += known >= 0 ? known : advance(c);
    }
    if (keptGlyphs.isEmpty()) {
        return true;
    }
    QGlyphRun run;
    run.setRawFont(m_rawFont);
    run.setGlyphIndexes(keptGlyphs);
    run.setPositions(keptPositions);
    m_painter->drawGlyphRun(baseline, run);
    return true;
}

void QtCanvas::drawText(int x, int y, const QString& text)
{
    // QPainter puts the baseline at the point; the print code gives the top-left corner of the text.
    const QPointF baseline(x, y + qRound(m_deviceMetrics.ascent()));
    const QList<Piece> parts = pieces(text);
    if (parts.isEmpty()) {
        drawRun(baseline, text);
        return;
    }
    qreal offset = 0; // pixels of the measuring resolution
    for (const Piece& piece : parts) {
        const QPointF at(baseline.x() + offset * scale(), baseline.y());
        if (piece.missing) {
            drawMissingBox(at);
        } else {
            drawRun(at, text.mid(piece.start, piece.length));
        }
        offset += pieceWidth(text, piece);
    }
}

void QtCanvas::drawMissingBox(QPointF baseline)
{
    // An outline, never a filled box, which would read as text blacked out; as wide as a digit, as tall as a capital.
    const qreal width = missingAdvance() * scale();
    const qreal height = m_deviceMetrics.capHeight() > 0 ? m_deviceMetrics.capHeight() : m_deviceMetrics.ascent() * 0.7;
    m_painter->save();
    QPen pen(Qt::black, std::max<qreal>(m_deviceMetrics.lineWidth(), 1.0));
    pen.setJoinStyle(Qt::MiterJoin);
    m_painter->setPen(pen);
    m_painter->setBrush(Qt::NoBrush);
    m_painter->drawRect(QRectF(baseline.x() + width * 0.15, baseline.y() - height, width * 0.7, height));
    m_painter->restore();
}

void QtCanvas::drawRun(QPointF baseline, const QString& text)
{
    if (!text.contains(u' ') && !text.contains(QChar::Nbsp)) {
        m_painter->drawText(baseline, text);
        return;
    }
    // Qt's font subsets map a glyph back to the lowest code point that the font engine gives it, and the engine
    // gives the space glyph to the tab as well: a PDF would hand out every blank as a tab to whoever copies or
    // searches its text. So the blanks are left out of what is drawn; they are there as the distance between the
    // words, from which readers of the PDF take them.
    if (drawSimpleText(baseline, text)) {
        return;
    }
    QTextLayout layout(text, m_qfont, &m_device);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setCacheEnabled(false);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(std::numeric_limits<int>::max() / 4);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    const QPointF origin(baseline.x(), baseline.y() - line.ascent());
    const QList<QGlyphRun> runs = layout.glyphRuns();
    for (const QGlyphRun& run : runs) {
        const QList<quint32>& blanks = blankGlyphs(run.rawFont());
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        QList<quint32> keptGlyphs;
        QList<QPointF> keptPositions;
        keptGlyphs.reserve(glyphs.size());
        keptPositions.reserve(glyphs.size());
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            if (!blanks.contains(glyphs[i])) {
                keptGlyphs.append(glyphs[i]);
                keptPositions.append(positions[i]);
            }
        }
        if (keptGlyphs.isEmpty()) {
            continue;
        }
        QGlyphRun kept = run;
        kept.setGlyphIndexes(keptGlyphs);
        kept.setPositions(keptPositions);
        m_painter->drawGlyphRun(origin, kept);
    }
}

void QtCanvas::textOut(int x, int y, const QString& text)
{
    if (!m_painter || text.isEmpty()) {
        return;
    }
    drawText(x, y, text);
}

void QtCanvas::textRect(const QRect& clip, int x, int y, const QString& text)
{
    if (!m_painter || text.isEmpty()) {
        return;
    }
    m_painter->save();
    m_painter->setClipRect(clip);
    drawText(x, y, text);
    m_painter->restore();
}

void QtCanvas::polyline(const QList<QPoint>& points)
{
    if (m_painter) {
        m_painter->drawPolyline(points.constData(), int(points.size()));
    }
}

void QtCanvas::rectangle(int left, int top, int right, int bottom)
{
    if (m_painter) {
        m_painter->drawRect(QRect(left, top, right - left, bottom - top));
    }
}

void QtCanvas::ellipse(int left, int top, int right, int bottom)
{
    if (m_painter) {
        m_painter->drawEllipse(QRect(left, top, right - left, bottom - top));
    }
}
