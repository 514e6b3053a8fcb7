#pragma once

#include <QCheckBox>

// A check box whose caption wraps within the box's width, as the two long assurances of the inquiry need.
// text() is the caption as shown, without inserted line breaks.
class WrapCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit WrapCheckBox(const QString& text, QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    int indicatorWidth() const;
    QRect textRect(int width) const;

    // Layouts ask for the height again and again; the text is laid out once per width.
    mutable int m_cachedWidth = -1;
    mutable int m_cachedHeight = 0;
};
