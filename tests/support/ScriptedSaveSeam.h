#pragma once

#include "core/SaveFile.h"

#include <QByteArray>
#include <QHash>

#include <mutex>

// Storage that fails the way a full or broken disk or share does, at any step of writing a file, on every platform:
// while a ScriptedSaveSeam lives, every SaveFile and every append of this process (on any thread) goes through it.
// It keeps what the writes let through. By default it takes every write whole and lets every step run.
class ScriptedSaveSeam : public SaveSeam
{
public:
    ScriptedSaveSeam();

    // Short writes: each write takes at most count bytes and reports the rest as not written, without an error.
    void takeAtMost(qint64 count);
    // A write that reaches offset takes what lies before it and reports a short count; from then on every write
    // fails with error (an errno value), as a disk does once it is full.
    void failWritesAt(qint64 offset, int error);
    // step fails with error (an errno value) instead of running.
    void failStep(SaveStep step, int error);

    QByteArray received() const;

    qint64 write(QByteArrayView bytes, int& error) override;
    int failure(SaveStep step) override;

private:
    mutable std::mutex m_mutex;
    QByteArray m_received;
    qint64 m_maxPerWrite = -1;
    qint64 m_failAt = -1;
    int m_writeError = 0;
    QHash<int, int> m_stepErrors;
    SaveSeamScope m_scope; // last: installed once the rest is ready
};
