// Form vocabulary: Memo.
#pragma once

#include <QColor>
#include <QPlainTextEdit>
#include <QTextCursor>

class QMenu;

// A memo field: several lines of text, word-wrapped on screen, no length limit. Its value is the whole text with
// CR LF between lines; every character survives (toPlainText() would turn a no-break space into a blank).
class MemoEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit MemoEdit(QWidget* parent = nullptr);

    // The whole text, lines joined by CR LF, no line break added after the last line.
    QString text() const;
    // Replaces the text when it differs; CR LF, lone LF and lone CR each become one line break.
    void setText(const QString& text);

    // The background, set by the rules of sheet 5; kept in enabled and disabled state alike.
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

signals:
    // The context menu is about to pop up: others may add their entries. pos is in the viewport's coordinates.
    void contextMenuAboutToShow(QMenu* menu, const QPoint& pos);

protected:
    bool event(QEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void keepCursorParagraphLaidOut();

    QColor m_color;
    // In the paragraph whose layout is kept; one cursor for the memo's life, moved and never replaced.
    QTextCursor m_keptParagraph;
};
