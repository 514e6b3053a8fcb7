#pragma once

#include <QString>

#include <stdexcept>

// A failure that ends a command and reaches the user with its message (a file that cannot be written, read or
// parsed; a printer that fails). The main window's command guard shows it in the error box.
class LumoraError : public std::runtime_error
{
public:
    explicit LumoraError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}

    QString message() const { return m_message; }

private:
    QString m_message;
};
