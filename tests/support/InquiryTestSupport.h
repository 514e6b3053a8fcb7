#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class AnfrageNotebook;
class Inquiry;

// Helpers for the tests of inquiry files.

// A fixed, fully filled inquiry: umlauts, "ß", "&", "<", double quotes in the combo box, memos with an empty line
// and a trailing line break, and the states of sheet 5 that only a hand-made file gives (both "schwierig" boxes
// checked, the assurance checked while a dispute is declared, text in the disabled category memo).
void fillFullInquiry(AnfrageNotebook& notebook);
void fillFullInquiry(Inquiry& inquiry);

// What differs from a freshly reset notebook, field by field in enumeration order: "name=value" (check boxes and
// radio buttons as "Ja"/"Nein"), "name:disabled" or "name:enabled", and "name:#rrggbb" for a memo's background.
QStringList changedFields(const AnfrageNotebook& notebook);
QStringList changedFields(const Inquiry& inquiry);

// Every field with its value, enabled state and memo background, for comparing two notebooks or two inquiries.
QStringList fieldStates(const AnfrageNotebook& notebook);
QStringList fieldStates(const Inquiry& inquiry);

// Qt's description of the failure to open a file that does not exist, in a folder that exists or not, or whose
// name the system does not allow: errno's text, or on Windows the system's text for its own error code.
QString missingFileReason();
QString missingFolderReason();
QString invalidNameReason();

#ifdef LUMORA_FIXTURES
#include <QFile>

// A file below tests/fixtures (the folder is known to the test executables only, hence inline).
inline QString fixturePath(const QString& relativePath)
{
    return QStringLiteral(LUMORA_FIXTURES "/") + relativePath;
}

inline QByteArray readFixture(const QString& relativePath)
{
    QFile file(fixturePath(relativePath));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("fixture %s: %s", qPrintable(relativePath), qPrintable(file.errorString()));
    }
    return file.readAll();
}
#endif
