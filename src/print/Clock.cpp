#include "print/Clock.h"

Clock systemClock()
{
    return [] { return QDateTime::currentDateTime(); };
}
