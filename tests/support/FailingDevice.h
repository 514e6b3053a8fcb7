#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

class QSaveFile;

// A write-only device that fails the way a file on a full or broken disk does, for the error paths of writers.
// It keeps what arrived. By default it takes every write whole.
class FailingDevice : public QIODevice
{
public:
    FailingDevice();

    // Short writes: each write takes at most count bytes and reports the rest as not written, without an error.
    void takeAtMost(qint64 count) { m_maxPerWrite = count; }

    // A write that reaches offset takes what lies before it and reports a short count; from then on every write
    // fails with reason as the device's error, as a disk does once it is full.
    void failAt(qint64 offset, const QString& reason);

    QByteArray received() const { return m_received; }
    int writeCalls() const { return m_writeCalls; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    QByteArray m_received;
    qint64 m_maxPerWrite = -1;
    qint64 m_failAt = -1;
    int m_writeCalls = 0;
};

// Opens file for writing and then puts a folder holding a file where the target is, so that the final rename of
// commit() fails: a failing commit on any machine. False if that could not be arranged.
bool openSaveFileThatCannotCommit(QSaveFile& file);
