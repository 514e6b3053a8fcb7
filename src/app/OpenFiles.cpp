#include "app/OpenFiles.h"

#include "core/FileIdentity.h"

#include <QDateTime>
#include <QDir>
#include <QHash>

namespace {

struct Held
{
    QString fileName;
    QDateTime since;
    bool readOnly = false;
};

// Every window lives on the one thread of the user interface.
QHash<const QObject*, Held>& held()
{
    static QHash<const QObject*, Held> files;
    return files;
}

const QString heldText = QStringLiteral("Die Anfrage ist seit %1 von %2 auf %3 geöffnet.");

QString notOverwritten(const QString& target)
{
    return QStringLiteral("Die Datei %1 wird nicht überschrieben: ").arg(QDir::toNativeSeparators(target));
}

} // namespace

void OpenFiles::hold(const QObject* window, const QString& fileName, bool readOnly)
{
    held().insert(window, {fileName, QDateTime::currentDateTime(), readOnly});
}

void OpenFiles::release(const QObject* window)
{
    held().remove(window);
}

std::optional<LockOwner> OpenFiles::holderBesides(const QObject* window, const QString& fileName)
{
    const std::optional<FileIdentity> identity = fileIdentity(fileName);
    if (!identity) {
        return std::nullopt;
    }
    for (auto it = held().cbegin(); it != held().cend(); ++it) {
        if (it.key() != window && !it->readOnly && fileIdentity(it->fileName) == identity) {
            LockOwner owner = FileLock::thisProgram();
            owner.since = it->since;
            return owner;
        }
    }
    return FileLock::heldElsewhere(fileName);
}

std::optional<QString> OpenFiles::refusalToWrite(const QObject* window, const QString& target, OwnFile ownFile)
{
    const std::optional<FileIdentity> identity = fileIdentity(target);
    if (!identity) {
        return std::nullopt; // a new file
    }
    const auto own = held().constFind(window);
    if (own != held().cend() && fileIdentity(own->fileName) == identity) {
        if (ownFile == OwnFile::Refused) {
            return notOverwritten(target) +
                   QStringLiteral("Sie ist die geöffnete Anfrage. Bitte einen anderen Namen wählen.");
        }
        if (!own->readOnly) {
            return std::nullopt;
        }
    }
    for (auto it = held().cbegin(); it != held().cend(); ++it) {
        if (it.key() != window && fileIdentity(it->fileName) == identity) {
            return notOverwritten(target) +
                   QStringLiteral("Sie ist in einem anderen Fenster geöffnet. Bitte einen anderen Namen wählen.");
        }
    }
    if (const std::optional<LockOwner> owner = FileLock::heldElsewhere(target)) {
        return notOverwritten(target) +
               heldText.arg(owner->since.toString(QStringLiteral("dd.MM.yyyy hh:mm")), owner->user, owner->host) +
               QStringLiteral(" Bitte einen anderen Namen wählen.");
    }
    return std::nullopt;
}
