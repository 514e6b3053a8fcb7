#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

class QObject;

// Starts a mail program and tells ended its exit code once it ends, or nullopt when it could not be started or
// crashed; stillRunning is told once when it still runs after patience. The program is never killed, not even when
// context goes or the window closes: it may hold the compose window with the user's e-mail. Once context is gone,
// neither is called any more.
void startMailProcess(const QString& program, const QStringList& arguments, QObject* context,
                      std::chrono::milliseconds patience, std::function<void(std::optional<int>)> ended,
                      std::function<void()> stillRunning);

// Whether program (a name looked up on PATH, or a path) is there to be run. A program that is there but fails to
// start is a failure of its own, not a missing mail program.
bool mailProgramExists(const QString& program);
