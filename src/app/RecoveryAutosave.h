#pragma once

#include "app/RecoverySchedule.h"

#include <QObject>
#include <QTimer>

#include <functional>

class Inquiry;
class RecoveryStore;

// Keeps the recovery copy of the window's inquiry while it has unsaved changes: written on the schedule of
// RecoverySchedule, removed when there is nothing left to keep. The values are taken when the copy is due and the
// file is written on the store's own thread, so the window goes on at once. A write that fails is dropped without a
// word; the next change tries again.
class RecoveryAutosave : public QObject
{
    Q_OBJECT

public:
    using Clock = std::function<qint64()>; // milliseconds on a steady clock

    // inquiry gives the inquiry as it is now, boundFileName the file it belongs to.
    RecoveryAutosave(RecoveryStore& store, std::function<Inquiry()> inquiry, std::function<QString()> boundFileName,
                     QObject* parent = nullptr);

    // A field changed: the copy becomes due.
    void changed();
    // The inquiry was saved, emptied or given up: no copy is due and the last one is removed.
    void discard();

    // Takes the values for a copy if it is due by the clock and hands them to the store; the timer calls this. True
    // when a copy was handed over.
    bool writeIfDue();
    // Milliseconds until the next copy is due, or -1 when none is.
    qint64 msUntilDue() const;
    // Replaces the steady clock, so that tests drive the time.
    void setClock(Clock clock);

private:
    void restartTimer();

    RecoveryStore& m_store;
    std::function<Inquiry()> m_inquiry;
    std::function<QString()> m_boundFileName;
    Clock m_clock;
    RecoverySchedule m_schedule;
    QTimer m_timer;
};
