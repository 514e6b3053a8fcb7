#include "app/LocaleFileModel.h"

#include <QFileSystemModel>
#include <QLocale>

namespace {

// The columns of QFileSystemModel.
constexpr int sizeColumn = 1;
constexpr int dateColumn = 3;

} // namespace

QVariant LocaleFileModel::data(const QModelIndex& index, int role) const
{
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (!files || role != Qt::DisplayRole || (index.column() != sizeColumn && index.column() != dateColumn)) {
        return QIdentityProxyModel::data(index, role);
    }
    const QModelIndex source = mapToSource(index);
    if (index.column() == sizeColumn) {
        // A folder has no size of its own; the model's text for it stays.
        if (files->isDir(source)) {
            return QIdentityProxyModel::data(index, role);
        }
        return QLocale().formattedDataSize(files->size(source));
    }
    return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
}
