#include "app/PdfCopy.h"

#include "core/LumoraError.h"
#include "file/InquiryWriter.h"
#include "print/PdfExport.h"

#include <QDir>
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

int writePdfCopy(const Inquiry& inquiry, const QString& inquiryFile, const QString& pdfFile,
                 const PrintProgress& progress)
{
    // The copy would take the place of the inquiry it carries.
    if (isSameFile(pdfFile, inquiryFile)) {
        throw LumoraError(QStringLiteral("Die PDF-Datei %1 ist die Anfragedatei selbst: Sie wird nicht überschrieben.")
                              .arg(QDir::toNativeSeparators(pdfFile)));
    }
    PdfOptions options = a4PdfOptions();
    options.attachedInquiry = inquiryXml(inquiry);
    options.inquiryModified = QFileInfo(inquiryFile).lastModified();
    return exportPdf(inquiry, pdfFile, SheetRange{1, 7}, systemClock(), options, progress);
}
