#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QObject;

// Starts a mail program and tells ended its exit code once it ends, or nullopt when it could not be started or
// crashed. The program is never killed, not even when context goes or the window closes: it may hold the compose
// window with the user's e-mail. Once context is gone, ended is no longer called.
void startMailProcess(const QString& program, const QStringList& arguments, QObject* context,
                      std::function<void(std::optional<int>)> ended);
