#include "print/LayoutDevice.h"

#include "core/LumoraError.h"
#include "print/PrintStyle.h"

#include <cmath>
#include <limits>

namespace {

// A length of one resolution in pixels of another, rounded to the nearest pixel. Throws LumoraError when the result
// leaves the 32-bit range, as the layout's own conversions do.
int converted(int value, int from, int to)
{
    if (from == to) {
        return value;
    }
    const double result = std::round(double(value) * to / from);
    if (!std::isfinite(result) || result < double(std::numeric_limits<int>::min()) ||
        result > double(std::numeric_limits<int>::max())) {
        throw LumoraError(QStringLiteral("Integer-Überlauf"));
    }
    return int(result);
}

} // namespace

LayoutDevice::LayoutDevice(PrintDevice& target)
    : m_target(target), m_canvas(target.canvas()), m_deviceMetrics(target.metrics())
{
    m_scalesMeasures = !m_canvas.setMeasuringResolution(LayoutResolution);
}

LayoutDevice::~LayoutDevice()
{
    if (!m_scalesMeasures) {
        m_canvas.setMeasuringResolution(0);
    }
}

int LayoutDevice::textWidth(const QString& text)
{
    const int width = m_canvas.textWidth(text);
    return m_scalesMeasures ? converted(width, m_deviceMetrics.pixelsPerInchX, LayoutResolution) : width;
}

int LayoutDevice::textHeight(const QString& text)
{
    const int height = m_canvas.textHeight(text);
    return m_scalesMeasures ? converted(height, m_deviceMetrics.pixelsPerInchY, LayoutResolution) : height;
}

PageMetrics LayoutDevice::metrics() const
{
    const PageMetrics& d = m_deviceMetrics;
    PageMetrics m;
    m.pixelsPerInchX = LayoutResolution;
    m.pixelsPerInchY = LayoutResolution;
    m.physicalWidth = converted(d.physicalWidth, d.pixelsPerInchX, LayoutResolution);
    m.physicalHeight = converted(d.physicalHeight, d.pixelsPerInchY, LayoutResolution);
    m.physicalOffsetX = converted(d.physicalOffsetX, d.pixelsPerInchX, LayoutResolution);
    m.physicalOffsetY = converted(d.physicalOffsetY, d.pixelsPerInchY, LayoutResolution);
    return m;
}

int LayoutDevice::deviceX(int x) const
{
    return converted(x, LayoutResolution, m_deviceMetrics.pixelsPerInchX);
}

int LayoutDevice::deviceY(int y) const
{
    return converted(y, LayoutResolution, m_deviceMetrics.pixelsPerInchY);
}

void LayoutDevice::textOut(int x, int y, const QString& text)
{
    m_canvas.textOut(deviceX(x), deviceY(y), text);
}

void LayoutDevice::textRect(const QRect& clip, int x, int y, const QString& text)
{
    // The edges are scaled, not the size, so that two boxes that meet in the layout meet on the device.
    const QPoint topLeft = device(clip.topLeft());
    const QPoint end = device(QPoint(clip.x() + clip.width(), clip.y() + clip.height()));
    m_canvas.textRect(QRect(topLeft.x(), topLeft.y(), end.x() - topLeft.x(), end.y() - topLeft.y()), deviceX(x),
                      deviceY(y), text);
}

void LayoutDevice::polyline(const QList<QPoint>& points)
{
    QList<QPoint> scaled;
    scaled.reserve(points.size());
    for (const QPoint& point : points) {
        scaled.append(device(point));
    }
    m_canvas.polyline(scaled);
}

void LayoutDevice::rectangle(int left, int top, int right, int bottom)
{
    m_canvas.rectangle(deviceX(left), deviceY(top), deviceX(right), deviceY(bottom));
}

void LayoutDevice::ellipse(int left, int top, int right, int bottom)
{
    m_canvas.ellipse(deviceX(left), deviceY(top), deviceX(right), deviceY(bottom));
}
