#include "print/Clock.h"

namespace lumora {

Clock systemClock()
{
    return [] { return QDateTime::currentDateTime(); };
}

} // namespace lumora
