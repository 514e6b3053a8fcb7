#include "app/GermanLocale.h"

#include <QFileSystemModel>

namespace {

// The columns of QFileSystemModel.
constexpr int sizeColumn = 1;
constexpr int dateColumn = 3;

} // namespace

QLocale localeForDatesAndNumbers(const QLocale& system)
{
    if (system.language() == QLocale::C) {
        return QLocale(QLocale::German, QLocale::Germany);
    }
    return system;
}

void useGermanWithoutSystemLocale()
{
    QLocale::setDefault(localeForDatesAndNumbers(QLocale::system()));
}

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
