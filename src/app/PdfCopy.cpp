#include "app/PdfCopy.h"

#include "core/FileIdentity.h"
#include "core/LumoraError.h"
#include "file/InquiryWriter.h"
#include "print/PdfExport.h"

#include <QDir>
#include <QFileInfo>

QString pdfCopyRefusal(const QString& pdfFile, const QString& inquiryFile)
{
    // The copy would take the place of the inquiry it carries.
    if (isSameFile(pdfFile, inquiryFile)) {
        return QStringLiteral("Die PDF-Datei %1 ist die Anfragedatei selbst: Sie wird nicht überschrieben.")
            .arg(QDir::toNativeSeparators(pdfFile));
    }
    return {};
}

int writePdfCopy(const Inquiry& inquiry, const QString& inquiryFile, const QString& pdfFile,
                 const PrintProgress& progress)
{
    if (const QString refusal = pdfCopyRefusal(pdfFile, inquiryFile); !refusal.isEmpty()) {
        throw LumoraError(refusal);
    }
    PdfOptions options = a4PdfOptions();
    options.attachedInquiry = inquiryXml(inquiry);
    options.inquiryModified = QFileInfo(inquiryFile).lastModified();
    return exportPdf(inquiry, pdfFile, SheetRange{1, 7}, systemClock(), options, progress);
}
