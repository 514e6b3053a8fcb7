#pragma once

#include <QIdentityProxyModel>

// Qt's file dialog takes sizes and dates from the system's locale; this proxy over its file system model shows them
// in the program's default locale instead.
class LocaleFileModel : public QIdentityProxyModel
{
    Q_OBJECT

public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};
