#include "app/MessageLayout.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>

namespace {

QStringList linesOf(const QString& text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    return text.split(lineBreak);
}

// The leading blanks of a line and the item mark "- " after them.
QString indentOf(const QString& line)
{
    qsizetype length = 0;
    while (length < line.size() && line.at(length) == QLatin1Char(' ')) {
        ++length;
    }
    if (line.mid(length, 2) == QLatin1String("- ")) {
        length += 2;
    }
    return line.left(length);
}

// QMessageBox makes itself no wider than this, and above it breaks lines within words.
int messageBoxWidthLimit(const QRect& screen)
{
    return screen.width() <= 1024 ? screen.width() : qMin(screen.width() - 480, 1000);
}

} // namespace

QString hangingIndentHtml(const QString& text, const QFontMetrics& metrics)
{
    QString html;
    for (const QString& line : linesOf(text)) {
        if (line.isEmpty()) {
            // Qt's own mark for an empty paragraph; a bare <p></p> would be dropped with its line.
            html += QStringLiteral("<p style=\"-qt-paragraph-type:empty; margin-top:0; margin-bottom:0\"><br /></p>");
            continue;
        }
        const int indent = metrics.horizontalAdvance(indentOf(line));
        html += QStringLiteral("<p style=\"margin-top:0; margin-bottom:0; margin-left:%1px; text-indent:-%1px; "
                               "white-space:pre-wrap\">%2</p>")
                    .arg(indent)
                    .arg(line.toHtmlEscaped());
    }
    return html;
}

void setMessageText(QMessageBox& box, const QString& text)
{
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label) {
        box.setText(text);
        return;
    }
    const QFontMetrics metrics = label->fontMetrics();
    box.setTextFormat(Qt::RichText);
    box.setText(hangingIndentHtml(text, metrics));

    int widest = 0;
    for (const QString& line : linesOf(text)) {
        widest = qMax(widest, metrics.horizontalAdvance(line));
    }
    // What the box needs beside the text: its margins, the icon and the gap after it.
    const QMargins margins = box.layout() ? box.layout()->contentsMargins() : QMargins();
    int besideText = margins.left() + margins.right() + box.style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing);
    if (const auto* icon = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"))) {
        besideText += icon->sizeHint().width();
    }
    if (const auto* grid = qobject_cast<const QGridLayout*>(box.layout())) {
        besideText += qMax(0, grid->horizontalSpacing());
    }
    const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    const int limit = messageBoxWidthLimit(screen->availableGeometry()) - besideText - metrics.averageCharWidth();
    // Lines are kept whole while the box fits the screen; beyond that they wrap under their indent.
    label->setMinimumWidth(qMin(widest + metrics.averageCharWidth(), limit));
}
