#pragma once

#include "print/PrintDevice.h"

// A device as the layout sees it: at LayoutResolution, whatever the resolution of the device below. Its metrics are
// the device's converted to that resolution; texts are measured at it; positions and sizes drawn are scaled to the
// device's pixels (a canvas that cannot measure at another resolution has its measures scaled). Over a device of that
// resolution it changes nothing. The device below must outlive it; it is
// left measuring at its own resolution again when this one goes.
class LayoutDevice : public PrintDevice, private Canvas
{
public:
    explicit LayoutDevice(PrintDevice& target);
    ~LayoutDevice() override;
    LayoutDevice(const LayoutDevice&) = delete;
    LayoutDevice& operator=(const LayoutDevice&) = delete;

    PageMetrics metrics() const override;
    Canvas& canvas() override { return *this; }

    void beginDoc(const QString& title) override { m_target.beginDoc(title); }
    void newPage() override { m_target.newPage(); }
    void endDoc() override { m_target.endDoc(); }
    void abortDoc() override { m_target.abortDoc(); }

private:
    FontDef font() const override { return m_canvas.font(); }
    void setFont(const FontDef& font) override { m_canvas.setFont(font); }
    int textWidth(const QString& text) override;
    int textHeight(const QString& text) override;
    bool setMeasuringResolution(int) override { return true; }
    void textOut(int x, int y, const QString& text) override;
    void textRect(const QRect& clip, int x, int y, const QString& text) override;
    qreal penWidth() const override { return m_canvas.penWidth(); }
    void setPenWidth(qreal points) override { m_canvas.setPenWidth(points); }
    void polyline(const QList<QPoint>& points) override;
    void rectangle(int left, int top, int right, int bottom) override;
    void ellipse(int left, int top, int right, int bottom) override;

    int deviceX(int x) const;
    int deviceY(int y) const;
    QPoint device(QPoint point) const { return QPoint(deviceX(point.x()), deviceY(point.y())); }

    PrintDevice& m_target;
    Canvas& m_canvas;
    PageMetrics m_deviceMetrics;
    bool m_scalesMeasures = false; // the canvas measures at its own resolution only
};
