#pragma once

#include <QLocale>

// The locale of dates and numbers: the system's, or German where the system names no real locale (C, POSIX), since
// the program speaks German throughout. A real system locale is followed as it is.
QLocale localeForDatesAndNumbers(const QLocale& system);

// Makes localeForDatesAndNumbers(QLocale::system()) the default locale, QLocale(), of the program.
void useGermanWithoutSystemLocale();
