// Form vocabulary: RichEdit1, the object name of the view.
#pragma once

#include <QTextEdit>

// The instructions view RichEdit1: a rich-text view the user may type into and paste into; nothing of it is saved.
class InstructionsView : public QTextEdit
{
    Q_OBJECT

public:
    explicit InstructionsView(QWidget* parent = nullptr);

protected:
    void insertFromMimeData(const QMimeData* source) override;
};
