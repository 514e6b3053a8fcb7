#include "file/InquiryPdf.h"

#include "core/LumoraError.h"

#include <QBuffer>
#include <QRegularExpression>

#ifdef LUMORA_HAVE_QPDF
#include <qpdf/Buffer.hh>
#include <qpdf/InputSource.hh>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFEFStreamObjectHelper.hh>
#include <qpdf/QPDFEmbeddedFileDocumentHelper.hh>
#include <qpdf/QPDFFileSpecObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#endif

namespace InquiryPdf {

namespace {

const QString notAPdf = QStringLiteral("Die Datei %1 kann nicht gelesen werden:\nSie ist keine lesbare PDF-Datei.");
const QString noInquiry =
    QStringLiteral("Die PDF-Datei %1 enthält keine Anfrage. Nur eine PDF-Datei, die mit \"Als PDF speichern…\" "
                   "geschrieben wurde, trägt die Anfrage in sich.");

// An inquiry is text of some hundred kilobytes at the most; an attachment that unpacks to more than this is no
// inquiry of ours, and is not unpacked into memory to the end.
constexpr qsizetype MaxInquirySize = 64 * 1024 * 1024;

} // namespace

bool startsPdf(const QByteArray& start)
{
    return start.startsWith("%PDF-");
}

#ifdef LUMORA_HAVE_QPDF

namespace {

// The PDF date of a moment, in its own time zone: "D:20261218093000+01'00'".
std::string pdfDate(const QDateTime& moment)
{
    const QDateTime local = moment.isValid() ? moment : QDateTime::currentDateTime();
    const int offset = local.offsetFromUtc();
    const QChar sign = offset < 0 ? u'-' : u'+';
    const int minutes = std::abs(offset) / 60;
    const QString date = QStringLiteral("D:%1%2%3'%4'")
                             .arg(local.toString(QStringLiteral("yyyyMMddHHmmss")))
                             .arg(sign)
                             .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                             .arg(minutes % 60, 2, 10, QLatin1Char('0'));
    return date.toStdString();
}

std::string bytes(const QByteArray& data)
{
    return std::string(data.constData(), size_t(data.size()));
}

// PDF/A-1b says so in its metadata with pdfaid:part 1, as an attribute or an element; PDF/A-3 is part 3.
QByteArray declaredPart3(const QByteArray& xmp)
{
    static const QRegularExpression part(
        QStringLiteral("(pdfaid:part=[\"'])1([\"'])|(<pdfaid:part>)1(</pdfaid:part>)"));
    QString text = QString::fromUtf8(xmp);
    const QRegularExpressionMatch match = part.match(text);
    if (!match.hasMatch()) {
        throw LumoraError(QStringLiteral("Das PDF-Dokument ist kein PDF/A-1b: Die Anfrage kann nicht eingebettet "
                                         "werden."));
    }
    const int digit = match.capturedLength(1) > 0 ? match.capturedEnd(1) : match.capturedEnd(3);
    text[digit] = u'3';
    return text.toUtf8();
}

// A PDF read through a Qt device, so that the file is opened as every inquiry file is (a regular file only, with a
// name in any script on every system) and read only where the PDF's cross-reference table leads.
class DeviceInputSource : public InputSource
{
public:
    DeviceInputSource(QIODevice& device, const QString& name) : m_device(device), m_name(name.toStdString()) {}

    qpdf_offset_t findAndSkipNextEOL() override
    {
        char chunk[4096];
        for (;;) {
            const qpdf_offset_t start = tell();
            const size_t length = read(chunk, sizeof chunk);
            if (length == 0) {
                return tell();
            }
            const char* begin = chunk;
            const char* end = chunk + length;
            const char* eol = std::find_if(begin, end, [](char c) { return c == '\r' || c == '\n'; });
            if (eol != end) {
                const qpdf_offset_t found = start + (eol - begin);
                const char* after = std::find_if(eol, end, [](char c) { return c != '\r' && c != '\n'; });
                seek(start + (after - begin), SEEK_SET);
                if (after == end) {
                    // The line ends may go on in the next chunk.
                    char c = 0;
                    while (read(&c, 1) == 1) {
                        if (c != '\r' && c != '\n') {
                            unreadCh(c);
                            break;
                        }
                    }
                }
                return found;
            }
        }
    }

    std::string const& getName() const override { return m_name; }

    qpdf_offset_t tell() override { return m_device.pos(); }

    void seek(qpdf_offset_t offset, int whence) override
    {
        qint64 target = offset;
        if (whence == SEEK_CUR) {
            target += m_device.pos();
        } else if (whence == SEEK_END) {
            target += m_device.size();
        }
        if (target < 0 || !m_device.seek(std::min<qint64>(target, m_device.size()))) {
            throw std::runtime_error(m_name + ": seek failed");
        }
    }

    void rewind() override { seek(0, SEEK_SET); }

    size_t read(char* buffer, size_t length) override
    {
        last_offset = tell();
        const qint64 got = m_device.read(buffer, qint64(length));
        if (got < 0) {
            throw std::runtime_error(m_name + ": read failed");
        }
        return size_t(got);
    }

    void unreadCh(char) override { seek(-1, SEEK_CUR); }

private:
    QIODevice& m_device;
    std::string m_name;
};

// Gathers a stream's unpacked bytes up to MaxInquirySize. Beyond it, it stops the unpacking (qpdf takes that for
// a failure) and says why.
class LimitedBuffer : public Pipeline
{
public:
    LimitedBuffer() : Pipeline("inquiry", nullptr) {}

    void write(unsigned char const* data, size_t length) override
    {
        if (m_tooLarge || m_data.size() + qsizetype(length) > MaxInquirySize) {
            m_tooLarge = true;
            m_data.clear();
            throw std::length_error("too large");
        }
        m_data.append(reinterpret_cast<const char*>(data), qsizetype(length));
    }
    void finish() override {}

    QByteArray m_data;
    bool m_tooLarge = false;
};

// The PDF's file entry that holds the inquiry: under its name in the document's embedded files, or else in its
// associated files.
std::shared_ptr<QPDFFileSpecObjectHelper> inquiryFileEntry(QPDF& pdf)
{
    QPDFEmbeddedFileDocumentHelper files(pdf);
    if (auto fileEntry = files.getEmbeddedFile(AttachmentName)) {
        return fileEntry;
    }
    for (const auto& [key, fileEntry] : files.getEmbeddedFiles()) {
        if (fileEntry->getFilename() == AttachmentName) {
            return fileEntry;
        }
    }
    QPDFObjectHandle associated = pdf.getRoot().getKey("/AF");
    if (associated.isArray()) {
        for (QPDFObjectHandle item : associated.aitems()) {
            if (item.isDictionary()) {
                auto fileEntry = std::make_shared<QPDFFileSpecObjectHelper>(item);
                if (fileEntry->getFilename() == AttachmentName) {
                    return fileEntry;
                }
            }
        }
    }
    return nullptr;
}

} // namespace

QByteArray attachInquiry(const QByteArray& pdfA1b, const QByteArray& inquiryXml, const QDateTime& modified)
{
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processMemoryFile("PDF", pdfA1b.constData(), size_t(pdfA1b.size()));
        QPDFObjectHandle root = pdf.getRoot();

        QPDFObjectHandle metadata = root.getKey("/Metadata");
        if (!metadata.isStream()) {
            throw LumoraError(QStringLiteral("Das PDF-Dokument hat keine Metadaten: Die Anfrage kann nicht eingebettet "
                                             "werden."));
        }
        const std::shared_ptr<Buffer> xmpData = metadata.getStreamData(qpdf_dl_all);
        const QByteArray xmp(reinterpret_cast<const char*>(xmpData->getBuffer()), qsizetype(xmpData->getSize()));
        // Unfiltered, as PDF/A wants metadata to be readable without a PDF reader.
        metadata.replaceStreamData(bytes(declaredPart3(xmp)), QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());

        QPDFEFStreamObjectHelper stream = QPDFEFStreamObjectHelper::createEFStream(pdf, bytes(inquiryXml));
        stream.setSubtype("text/xml").setModDate(pdfDate(modified));
        QPDFObjectHandle fileEntry = QPDFFileSpecObjectHelper::createFileSpec(pdf, AttachmentName, stream)
                                         .setDescription("Anfrage an das Talvor")
                                         .getObjectHandle();
        if (!fileEntry.isIndirect()) {
            fileEntry = pdf.makeIndirectObject(fileEntry);
        }
        fileEntry.replaceKey("/AFRelationship", QPDFObjectHandle::newName("/Source"));
        QPDFEmbeddedFileDocumentHelper(pdf).replaceEmbeddedFile(AttachmentName, QPDFFileSpecObjectHelper(fileEntry));
        root.replaceKey("/AF", QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle>{fileEntry}));

        QPDFWriter writer(pdf);
        writer.setOutputMemory();
        // PDF/A wants an end of line before every endstream, which qpdf leaves out unless told.
        writer.setNewlineBeforeEndstream(true);
        writer.setObjectStreamMode(qpdf_o_disable);
        // Qt's streams stay as they are; the new ones are compressed, the metadata is not.
        writer.setDecodeLevel(qpdf_dl_none);
        // Associated files came with PDF 1.7, on which PDF/A-3 is built.
        writer.setMinimumPDFVersion("1.7");
        writer.write();
        const std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
        return QByteArray(reinterpret_cast<const char*>(out->getBuffer()), qsizetype(out->getSize()));
    } catch (const LumoraError&) {
        throw;
    } catch (const std::exception& error) {
        throw LumoraError(QStringLiteral("Die Anfrage kann nicht in das PDF-Dokument eingebettet werden: %1")
                              .arg(QString::fromStdString(error.what())));
    }
}

std::optional<QByteArray> embeddedInquiry(QIODevice& device, const QString& shownName)
{
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processInputSource(std::make_shared<DeviceInputSource>(device, shownName));
        const std::shared_ptr<QPDFFileSpecObjectHelper> fileEntry = inquiryFileEntry(pdf);
        if (!fileEntry) {
            return std::nullopt;
        }
        QPDFObjectHandle stream = fileEntry->getEmbeddedFileStream();
        LimitedBuffer data;
        const bool read = stream.isStream() && stream.pipeStreamData(&data, 0, qpdf_dl_all, true);
        if (data.m_tooLarge) {
            throw LumoraError(QStringLiteral("Die Datei %1 kann nicht gelesen werden:\nDie eingebettete Anfrage ist "
                                             "größer als %2 MB.")
                                  .arg(shownName)
                                  .arg(MaxInquirySize / (1024 * 1024)));
        }
        if (!read) {
            throw LumoraError(QStringLiteral("Die Datei %1 kann nicht gelesen werden:\nDie eingebettete Anfrage ist "
                                             "beschädigt.")
                                  .arg(shownName));
        }
        return data.m_data;
    } catch (const LumoraError&) {
        throw;
    } catch (const std::exception&) {
        throw LumoraError(notAPdf.arg(shownName));
    }
}

#else

// A build without libqpdf (the Windows build until it has one) neither writes nor reads inquiries in PDFs.
QByteArray attachInquiry(const QByteArray&, const QByteArray&, const QDateTime&)
{
    throw LumoraError(QStringLiteral("Diese Ausgabe des Programms kann keine Anfrage in PDF-Dateien einbetten."));
}

std::optional<QByteArray> embeddedInquiry(QIODevice&, const QString& shownName)
{
    throw LumoraError(QStringLiteral("Die Datei %1 kann nicht gelesen werden:\nDiese Ausgabe des Programms liest "
                                     "keine Anfragen aus PDF-Dateien.")
                          .arg(shownName));
}

#endif

LoadResult loadFromPdf(Inquiry& inquiry, QIODevice& device, const QString& shownName)
{
    LoadResult result;
    if (std::optional<QByteArray> xml = embeddedInquiry(device, shownName)) {
        QBuffer buffer(&*xml);
        buffer.open(QIODevice::ReadOnly);
        result = LoadInquiry(inquiry, buffer);
    } else {
        result.outcome = LoadResult::Outcome::ForeignFormat;
        result.message = noInquiry.arg(shownName);
    }
    result.fromPdf = true;
    return result;
}

} // namespace InquiryPdf
