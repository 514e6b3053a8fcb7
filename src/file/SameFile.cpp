#include "file/SameFile.h"

#include <QFileInfo>

bool isSameFile(const QString& a, const QString& b)
{
    // Windows spells one file's name in every case.
#ifdef Q_OS_WIN
    constexpr Qt::CaseSensitivity nameCase = Qt::CaseInsensitive;
#else
    constexpr Qt::CaseSensitivity nameCase = Qt::CaseSensitive;
#endif
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return !canonicalA.isEmpty() && canonicalA.compare(QFileInfo(b).canonicalFilePath(), nameCase) == 0;
}
