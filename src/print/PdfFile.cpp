#include "print/PdfFile.h"

#include "core/GermanMessages.h"
#include "core/LumoraError.h"

#include <QDir>
#include <QFileInfo>
#include <QPageSize>

namespace {

// Large enough that the many small pieces of a PDF reach the disk in few writes.
constexpr qsizetype BufferSize = 64 * 1024;

constexpr int PdfResolution = 600;
// 100 device pixels at 600 dpi.
constexpr qreal MarginPoints = 100.0 * 72 / PdfResolution;

} // namespace

PdfOptions a4PdfOptions()
{
    PdfOptions options;
    options.layout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                 QMarginsF(MarginPoints, MarginPoints, MarginPoints, MarginPoints), QPageLayout::Point);
    options.resolution = PdfResolution;
    return options;
}

LumoraError fileNotWritable(const QString& fileName, const QString& reason)
{
    const QString name = QDir::toNativeSeparators(fileName);
    if (reason.isEmpty()) {
        return LumoraError(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(name));
    }
    return LumoraError(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2").arg(name, reason));
}

PdfFile::PdfFile(const QString& fileName) : m_fileName(fileName), m_file(fileName) {}

void PdfFile::fail(const QString& reason)
{
    m_file.cancelWriting();
    QIODevice::close();
    throw fileNotWritable(m_fileName, reason);
}

void PdfFile::openForWriting()
{
    // A device, a pipe or a folder is never replaced by a file.
    const QFileInfo target(m_fileName);
    if (target.isSymLink() && !target.exists()) {
        fail(QStringLiteral("Die Verknüpfung führt zu keiner Datei."));
    }
    if (target.exists() && !target.isFile()) {
        fail(QStringLiteral("Das Ziel ist keine gewöhnliche Datei."));
    }
    // Unbuffered: this device gathers the pieces itself and sees the result of every write to the disk.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        fail(m_file.errorString());
    }
    m_buffer.reserve(BufferSize);
    m_failure.clear();
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 PdfFile::readData(char*, qint64)
{
    return -1;
}

qint64 PdfFile::writeData(const char* data, qint64 size)
{
    if (!m_failure.isEmpty()) {
        return -1;
    }
    m_buffer.append(data, size);
    if (!m_finish && m_buffer.size() >= BufferSize) {
        flushBuffer();
    }
    return m_failure.isEmpty() ? size : -1;
}

void PdfFile::flushBuffer()
{
    qsizetype done = 0;
    while (done < m_buffer.size() && m_failure.isEmpty()) {
        const qint64 written = m_file.device().write(m_buffer.constData() + done, m_buffer.size() - done);
        if (written <= 0) {
            const QString reason = deviceErrorMessage(m_file.device().errorString());
            m_failure = reason.isEmpty() ? QStringLiteral("Schreibfehler") : reason;
        } else {
            done += written;
        }
    }
    m_buffer.clear();
}

void PdfFile::commit()
{
    if (m_failure.isEmpty() && m_finish) {
        try {
            m_buffer = m_finish(m_buffer);
        } catch (const LumoraError& error) {
            fail(error.message());
        }
    }
    if (m_failure.isEmpty()) {
        flushBuffer();
    }
    if (!m_failure.isEmpty()) {
        fail(m_failure);
    }
    QIODevice::close();
    if (const std::optional<QString> failure = m_file.commit()) {
        fail(m_file.canWriteInPlace() ? *failure + QLatin1Char('\n') + SaveFile::inPlaceReason() : *failure);
    }
}
