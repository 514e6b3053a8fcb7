#include "tool/pdf/PdfIntoFolder.h"

#include "core/FileIdentity.h"
#include "core/LumoraError.h"
#include "file/InquiryWriter.h"
#include "file/PrintableText.h"
#include "inquiry/Inquiry.h"
#include "print/PdfExport.h"
#include "tool/ToolCommand.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

QString pdfFileNameIn(const QString& folder, const QString& inquiryFile)
{
    const QString baseName = QFileInfo(inquiryFile).completeBaseName();
    return QDir(folder).filePath((baseName.isEmpty() ? QStringLiteral("Anfrage") : baseName) + QStringLiteral(".pdf"));
}

void attachInquiry(PdfOptions& options, const Inquiry& inquiry, const QString& file)
{
    options.attachedInquiry = inquiryXml(inquiry);
    options.inquiryModified = QFileInfo(file).lastModified();
}

int printIntoFolder(const QStringList& files, const QString& folder, bool overwrite, SheetRange range,
                    const PdfOptions& options, bool embed)
{
    if (!QFileInfo(folder).isDir()) {
        printError(QStringLiteral("Der Ordner %1 existiert nicht.").arg(QDir::toNativeSeparators(folder)));
        return ExitFailed;
    }
    // Whichever file a message is about, the user reads which inquiry it came from.
    const auto reportFor = [](const QString& file) {
        return [shown = QDir::toNativeSeparators(file)](const QString& message) {
            printError(QStringLiteral("%1: %2").arg(shown, message));
        };
    };
    QHash<QString, QString> written; // PDF file name -> the inquiry file printed to it in this call
    int worst = ExitDone;
    Inquiry inquiry;
    for (const QString& file : files) {
        const auto report = reportFor(file);
        const QString pdf = pdfFileNameIn(folder, file);
        const QString shownPdf = QDir::toNativeSeparators(pdf);
        int status = ExitFailed;
        bool opened = false;
        if (const auto earlier = written.constFind(QFileInfo(pdf).absoluteFilePath()); earlier != written.cend()) {
            report(QStringLiteral("Die PDF-Datei %1 wurde in diesem Aufruf schon aus %2 gedruckt; diese Datei "
                                  "wird nicht gedruckt.")
                       .arg(shownPdf, QDir::toNativeSeparators(*earlier)));
        } else if (isSameFile(file, pdf)) {
            report(QStringLiteral("Die PDF-Datei %1 wäre die Anfragedatei selbst.").arg(shownPdf));
        } else if (!overwrite && (QFileInfo::exists(pdf) || QFileInfo(pdf).isSymLink())) {
            report(QStringLiteral("Die PDF-Datei %1 gibt es schon; sie bleibt, wie sie ist (--overwrite ersetzt "
                                  "sie).")
                       .arg(shownPdf));
        } else if ((status = openInquiry(inquiry, file, report, opened)) == ExitDone) {
            try {
                PdfOptions fileOptions = options;
                if (embed) {
                    attachInquiry(fileOptions, inquiry, file);
                }
                if (exportPdf(inquiry, pdf, range, systemClock(), fileOptions) == 0) {
                    report(nothingToPrintMessage());
                    status = ExitFindings;
                } else {
                    written.insert(QFileInfo(pdf).absoluteFilePath(), file);
                    writeOut(QStringLiteral("PDF gespeichert: %1\n").arg(printableText(shownPdf)).toUtf8());
                }
            } catch (const LumoraError& error) {
                report(error.message());
                status = ExitFailed;
            }
        }
        worst = std::max(worst, status);
    }
    return worst;
}
