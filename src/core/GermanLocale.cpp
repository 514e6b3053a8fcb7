#include "core/GermanLocale.h"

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
