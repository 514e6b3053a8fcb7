#pragma once

#include <QDateTime>

#include <functional>

// Where the printout's footer takes the print date from; tests set their own.
using Clock = std::function<QDateTime()>;
Clock systemClock();
