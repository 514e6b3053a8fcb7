#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// Gives the test process settings and a data folder of its own for as long as it lives, and leaves nothing behind.
// On Unix the XDG folders point into a temporary folder. Windows keeps settings in the registry and data in the
// user's profile, where no variable reaches them: there the application takes a name no other run uses.
class TestHome
{
public:
    TestHome();
    ~TestHome();
    TestHome(const TestHome&) = delete;
    TestHome& operator=(const TestHome&) = delete;

    bool isValid() const;
    // The program's own data folder (recovery copies, the personal word list) while this home is in use.
    static QString appDataFolder();

private:
    QTemporaryDir m_dir;
    QString m_savedName;
    QByteArray m_savedConfig;
    QByteArray m_savedData;
};
