#include "RecordingDevice.h"

#include "core/LumoraError.h"

RecordingDevice::RecordingDevice(const PageMetrics& metrics, int charWidth, int lineHeight)
    : m_metrics(metrics), m_charWidth(charWidth), m_lineHeight(lineHeight)
{
}

DeviceCall& RecordingDevice::record(DeviceCall::Kind kind)
{
    m_calls.append(DeviceCall{kind, m_page, m_font, {}, {}, {}, {}, m_penWidth});
    return m_calls.last();
}

void RecordingDevice::beginDoc(const QString& title)
{
    m_page = 1;
    record(DeviceCall::BeginDoc).text = title;
}

void RecordingDevice::newPage()
{
    if (m_failingPage > 0 && m_page + 1 == m_failingPage) {
        throw LumoraError(QStringLiteral("Der Drucker hat den Auftrag abgebrochen."));
    }
    ++m_page;
    record(DeviceCall::NewPage);
}

void RecordingDevice::endDoc()
{
    record(DeviceCall::EndDoc);
}

void RecordingDevice::abortDoc()
{
    record(DeviceCall::AbortDoc);
}

QList<DeviceCall> RecordingDevice::drawings() const
{
    QList<DeviceCall> result;
    for (const DeviceCall& call : m_calls) {
        if (call.kind >= DeviceCall::TextOut) {
            result.append(call);
        }
    }
    return result;
}

QStringList RecordingDevice::texts() const
{
    QStringList result;
    for (const DeviceCall& call : m_calls) {
        if (call.kind == DeviceCall::TextOut || call.kind == DeviceCall::TextRect) {
            result.append(call.text);
        }
    }
    return result;
}

int RecordingDevice::textWidth(const QString& text)
{
    if (m_charPoints > 0) {
        const int resolution = m_measuring > 0 ? m_measuring : m_metrics.pixelsPerInchX;
        return qRound(text.size() * m_charPoints * resolution / 72);
    }
    const int width = int(text.size()) * m_charWidth;
    return m_measuring > 0 ? qRound(qreal(width) * m_measuring / m_metrics.pixelsPerInchX) : width;
}

int RecordingDevice::textHeight(const QString& text)
{
    if (text.isEmpty()) {
        return 0;
    }
    if (m_linePoints > 0) {
        const int resolution = m_measuring > 0 ? m_measuring : m_metrics.pixelsPerInchY;
        return qRound(m_linePoints * resolution / 72);
    }
    const int height = m_page > 0 && m_lineHeightWhilePrinting > 0 ? m_lineHeightWhilePrinting : m_lineHeight;
    return m_measuring > 0 ? qRound(qreal(height) * m_measuring / m_metrics.pixelsPerInchY) : height;
}

void RecordingDevice::textOut(int x, int y, const QString& text)
{
    DeviceCall& call = record(DeviceCall::TextOut);
    call.text = text;
    call.at = QPoint(x, y);
}

void RecordingDevice::textRect(const QRect& clip, int x, int y, const QString& text)
{
    DeviceCall& call = record(DeviceCall::TextRect);
    call.text = text;
    call.at = QPoint(x, y);
    call.rect = clip;
}

void RecordingDevice::polyline(const QList<QPoint>& points)
{
    record(DeviceCall::Polyline).points = points;
}

void RecordingDevice::rectangle(int left, int top, int right, int bottom)
{
    record(DeviceCall::Rectangle).rect = QRect(left, top, right - left, bottom - top);
}

void RecordingDevice::ellipse(int left, int top, int right, int bottom)
{
    record(DeviceCall::Ellipse).rect = QRect(left, top, right - left, bottom - top);
}
