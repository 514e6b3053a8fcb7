#include "app/ufrmInfo.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

TfrmInfo::TfrmInfo(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInfo"));
    setModal(true);

    auto* label1 = new QLabel(QStringLiteral("Anfragen an das Talvor Version 1.03"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    // The title line is set in MS Sans Serif, the classic Windows dialog font the institute's staff see in every
    // dialog of their desktop; where it is missing, the font database's substitute for it is taken, and the dialog
    // grows to whatever that font needs (below).
    QFont font(QStringLiteral("MS Sans Serif"), 10);
    font.setBold(true);
    label1->setFont(font);

    auto* label2 = new QLabel(QStringLiteral("© 2026 Talvor Institut"), this);
    label2->setObjectName(QStringLiteral("Label2"));

    auto* btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    layout->addWidget(label1, 0, 0, 1, 2);
    layout->addWidget(label2, 1, 0, 1, 2);
    layout->setRowStretch(2, 1);
    layout->addWidget(btnOK, 3, 1, Qt::AlignRight);
    layout->setColumnStretch(0, 1);
    // The dialog was drawn 267 by 101 pixels for its Windows fonts. Here it is as large as its texts are in the fonts
    // at hand, and not to be resized: a box fixed at the drawn size cut the version number off in other fonts.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
