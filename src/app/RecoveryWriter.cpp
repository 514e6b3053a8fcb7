#include "app/RecoveryWriter.h"

#include "core/DiskSync.h"
#include "core/SaveFile.h"
#include "file/InquiryWriter.h"

#include <QFile>

#include <exception>

namespace {

// Writes bytes into a new file beside the file's place and waits until they are on the disk; the caller commits it
// or lets it go. Whether all of it went well.
bool writeBeside(SaveFile& file, const QByteArray& bytes)
{
    return file.open(QIODevice::WriteOnly) && !writeAll(file.device(), bytes) && !file.finishWriting();
}

} // namespace

RecoveryWriter::~RecoveryWriter()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void RecoveryWriter::write(Copy copy)
{
    {
        const std::lock_guard lock(m_mutex);
        m_waiting = std::move(copy);
        m_waitingGeneration = m_generation;
        if (!m_thread.joinable()) {
            m_thread = std::thread([this] { run(); });
        }
    }
    m_changed.notify_all();
}

void RecoveryWriter::remove(const QString& inquiryPath, const QString& namePath)
{
    // Under the lock, so that no copy is put in place between the count and the removal.
    const std::lock_guard lock(m_mutex);
    ++m_generation;
    m_waiting.reset();
    QFile::remove(inquiryPath);
    QFile::remove(namePath);
    m_changed.notify_all();
}

void RecoveryWriter::waitForWrites()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_waiting && !m_writing; });
}

void RecoveryWriter::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_waiting || m_stopping; });
        if (!m_waiting) {
            return;
        }
        const Copy copy = std::move(*m_waiting);
        const std::uint64_t generation = m_waitingGeneration;
        m_waiting.reset();
        m_writing = true;
        lock.unlock();
        try {
            writeCopy(copy, generation);
        } catch (const std::exception&) {
            // Memory ran out for the file of a huge inquiry: the copy is dropped, and the program goes on.
        }
        lock.lock();
        m_writing = false;
        m_changed.notify_all();
    }
}

void RecoveryWriter::writeCopy(const Copy& copy, std::uint64_t generation)
{
    // A SaveFile that is not committed takes its new file with it.
    SaveFile inquiry(copy.inquiryPath);
    SaveFile name(copy.namePath);
    if (!writeBeside(inquiry, inquiryXml(copy.inquiry)) ||
        (!copy.boundFileName.isEmpty() && !writeBeside(name, copy.boundFileName.toUtf8()))) {
        return;
    }
    const std::lock_guard lock(m_mutex);
    if (generation != m_generation) {
        return;
    }
    // A copy whose name could not be put in place keeps the earlier one with the earlier name: a name is never
    // taken for a copy it does not belong to.
    const bool named =
        copy.boundFileName.isEmpty() ? !QFile::exists(copy.namePath) || QFile::remove(copy.namePath) : !name.commit();
    if (named) {
        [[maybe_unused]] const std::optional<QString> dropped = inquiry.commit();
    }
}
