// Names: TfrmInfo and its controls (Label1, Label2, btnOK) are the description's.
#pragma once

#include <QDialog>

// The Info dialog: program name and version, maker, one OK button.
class TfrmInfo : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmInfo(QWidget* parent = nullptr);
};
