#pragma once

#include <QIdentityProxyModel>
#include <QLocale>

// The locale of dates and numbers: the system's, or German where the system names no real locale (C, POSIX), since
// the program speaks German throughout. A real system locale is followed as it is.
QLocale localeForDatesAndNumbers(const QLocale& system);

// Makes localeForDatesAndNumbers(QLocale::system()) the default locale, QLocale(), of the program.
void useGermanWithoutSystemLocale();

// Qt's file dialog takes sizes and dates from the system's locale; this proxy over its file system model shows them
// in the program's default locale instead.
class LocaleFileModel : public QIdentityProxyModel
{
    Q_OBJECT

public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};
