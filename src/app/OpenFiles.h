#pragma once

#include "app/FileLock.h"

#include <QString>

#include <optional>

class QObject;

// The inquiry files the windows of this program have open, each noted under its window, and the one check every
// command that writes a file other than the inquiry's own save asks first (a PDF, a save under another name): a
// window never writes over an inquiry that is open, here or in another Lumora. Files are compared by what they are
// (FileIdentity), not by how they are named.
class OpenFiles
{
public:
    enum class OwnFile {
        Refused, // a PDF or another export: the window's own inquiry is as much in the way as any other
        Allowed, // Save as: the window's own inquiry may be saved onto itself, unless it was opened read-only
    };

    // Notes that window holds fileName open, read-only or for editing; release() forgets it.
    static void hold(const QObject* window, const QString& fileName, bool readOnly);
    static void release(const QObject* window);

    // Who, besides window, has fileName open for editing now: another window of this program, or another program by
    // the lock beside the file; nullopt when nobody does.
    static std::optional<LockOwner> holderBesides(const QObject* window, const QString& fileName);

    // Why window must not write target: it is the inquiry open in window (as ownFile says), an inquiry open in
    // another window of this program, or one another program holds. The message to show, or nullopt when target may
    // be written.
    static std::optional<QString> refusalToWrite(const QObject* window, const QString& target,
                                                 OwnFile ownFile = OwnFile::Refused);
};
