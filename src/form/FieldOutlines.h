#pragma once

#include <QList>
#include <QWidget>

class QPainterPath;
class QScrollArea;

// Dashed outlines in a warning colour around groups of fields, drawn by a see-through layer over the notebook, so
// that the fields keep their own look and colours and no outline looks like the focus frame. Only the fields shown at
// the moment get an outline; mouse and keyboard go through the layer to the fields below.
class FieldOutlines : public QWidget
{
    Q_OBJECT

public:
    // Covers notebook and follows its size.
    explicit FieldOutlines(QWidget* notebook);

    // Each group gets one outline around all of its fields.
    void setGroups(const QList<QList<QWidget*>>& groups);
    QList<QList<QWidget*>> groups() const { return m_groups; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect fieldRect(const QWidget* field) const;
    QPainterPath outlinePath(const QList<QWidget*>& group) const;

    QList<QList<QWidget*>> m_groups;
    QScrollArea* m_scroll = nullptr; // the notebook's, around its sheets
};
