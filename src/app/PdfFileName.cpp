#include "app/PdfFileName.h"

#include <QDir>
#include <QFileInfo>

QString suggestedPdfFileName(const QString& inquiryFile, const QString& folder)
{
    const QString fallback = QStringLiteral("Anfrage");
    if (inquiryFile.isEmpty()) {
        return QDir(folder).filePath(fallback + QStringLiteral(".pdf"));
    }
    const QFileInfo file(inquiryFile);
    // A name that is all extension (".xml") leaves nothing to name the PDF after.
    const QString name = file.completeBaseName().isEmpty() ? fallback : file.completeBaseName();
    return file.absoluteDir().filePath(name + QStringLiteral(".pdf"));
}
