// Form vocabulary: TfrmInfo, Label1, Label2, btnOK.
#pragma once

#include <QDialog>

// The Info dialog: program name and version, maker, one OK button.
class TfrmInfo : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmInfo(QWidget* parent = nullptr);
};
