#include "app/ProgramIcon.h"

QIcon programIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/src/app/resources/icons/lumora-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}
