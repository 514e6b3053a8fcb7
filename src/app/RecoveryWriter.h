#pragma once

#include "inquiry/Inquiry.h"

#include <QString>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

// Writes the program's recovery copy on a thread of its own, so that making and writing the file of a large
// inquiry does not hold up the window. The inquiry is copied on the window's thread; the file is made from the copy
// here.
//
// Copies are written one at a time in the order they are handed in, and a copy handed in while another still waits
// takes the waiting one's place: an older copy never replaces a newer one. A removal wins over every copy handed in
// before it, also over one being written: that one is not put in place. A write that fails is dropped without a word.
class RecoveryWriter
{
public:
    struct Copy
    {
        QString inquiryPath;
        QString namePath;
        QString boundFileName; // empty when the inquiry has no file
        Inquiry inquiry;
    };

    RecoveryWriter() = default;
    // Finishes the copies handed in: they hold input that is not saved anywhere else.
    ~RecoveryWriter();
    RecoveryWriter(const RecoveryWriter&) = delete;
    RecoveryWriter& operator=(const RecoveryWriter&) = delete;

    void write(Copy copy);
    // Deletes the copy's files once no copy handed in before can be put in their place any more.
    void remove(const QString& inquiryPath, const QString& namePath);
    // Returns once every copy handed in is written or dropped.
    void waitForWrites();

private:
    void run();
    // Writes the copy into temporary files and puts them in place unless a removal came in meanwhile.
    void writeCopy(const Copy& copy, std::uint64_t generation);

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<Copy> m_waiting;
    std::uint64_t m_waitingGeneration = 0;
    std::uint64_t m_generation = 0; // counts the removals
    bool m_writing = false;
    bool m_stopping = false;
    std::thread m_thread; // started with the first copy
};
