#include "form/PasteGuard.h"

#include <QMimeData>

bool hasPasteableData(const QMimeData* source)
{
    return source && !source->formats().isEmpty();
}
