#pragma once

#include "core/LumoraError.h"
#include "core/SaveFile.h"

#include <QDateTime>
#include <QIODevice>
#include <QPageLayout>
#include <QPagedPaintDevice>

#include <functional>

// "Die Datei ... kann nicht geschrieben werden", with the name spelt as the system spells paths and the reason
// where one is known.
LumoraError fileNotWritable(const QString& fileName, const QString& reason = QString());

// A PDF file written as a whole or not at all: the bytes go to a new file beside the target (SaveFile), every write
// is checked, and only a complete file that is on the disk replaces the target, whose mode, owner and group it
// takes. Until commit the target is untouched; a file that is never committed leaves nothing behind.
class PdfFile : public QIODevice
{
public:
    explicit PdfFile(const QString& fileName);

    QString fileName() const { return m_fileName; }

    // Opens the temporary file; throws LumoraError when the target is not a regular file or cannot be written.
    void openForWriting();
    // Writes what is left and puts the file in place of the target; throws LumoraError when any write failed.
    void commit();
    // Holds the whole document until commit and writes what finish makes of it; finish throws LumoraError when it
    // cannot, and the target stays as it was.
    void finishWith(std::function<QByteArray(const QByteArray&)> finish) { m_finish = std::move(finish); }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    void flushBuffer();
    [[noreturn]] void fail(const QString& reason);

    QString m_fileName;
    SaveFile m_file;
    QByteArray m_buffer;
    QString m_failure; // the first write that failed, empty while all went well
    std::function<QByteArray(const QByteArray&)> m_finish;
};

// How a PDF is laid out and what it declares.
struct PdfOptions
{
    QPageLayout layout;
    int resolution = 600;
    QPagedPaintDevice::PdfVersion version = QPagedPaintDevice::PdfVersion_1_4;
    int copies = 1;
    bool collate = true;
    // Not empty: the document is PDF/A-3b with this inquiry file attached (InquiryPdf), whatever version says, and
    // inquiryModified the date of the file it was saved to.
    QByteArray attachedInquiry;
    QDateTime inquiryModified;
};

// A4 portrait at 600 dpi, the printable area 100 device pixels in from each edge.
PdfOptions a4PdfOptions();
