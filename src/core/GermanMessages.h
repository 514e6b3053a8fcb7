#pragma once

#include <QString>

// The program speaks German whatever the system's language and whichever translations of Qt are installed: what the
// system, Qt's file classes and Qt's XML parser report on a failure is put into German through one table of the
// program's own. A text the table does not know is shown in German words with the original in brackets, so that
// the user still learns what happened and a report still names the original.
//
// On Windows the system describes its errors in the user's language itself: there the system's texts pass as they
// are, and only Qt's own texts are translated.

// The system's description of an error number (errno on Unix, a system error code on Windows).
QString systemErrorMessage(int code);

// The same for the error the last failed system call left (errno, GetLastError()); to be called at once.
QString lastSystemErrorMessage();

// What a file or another device says about its last failure (QIODevice::errorString()): the system's description
// of an error number or one of Qt's texts about files.
QString deviceErrorMessage(const QString& text);

// What Qt's XML parser says about a document that is not well-formed (QXmlStreamReader::errorString()), in Qt's
// own English or in the German of an installed Qt translation.
QString parserErrorMessage(const QString& text);
