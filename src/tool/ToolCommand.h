#pragma once

#include "core/LumoraError.h"

#include <QString>
#include <QStringList>

class Inquiry;
class QByteArray;

// What lumora-tool's commands share: exit statuses, the way they open an inquiry, and their output.

enum ToolExit : int {
    ExitDone = 0,
    ExitFindings = 1, // check: empty mandatory fields; any command: a file of a foreign format
    ExitFailed = 2,   // a file could not be read or written
    ExitUsage = 64,
};

// Wrong arguments for a command; main prints the message and the usage, and exits with ExitUsage.
class UsageError : public LumoraError
{
public:
    using LumoraError::LumoraError;
};

// What a command needs of Qt: files and text alone, or fonts and painting too.
enum class ToolNeeds { Files, Painting };

// One subcommand: "json", its arguments for the usage text, one line on what it does, what it needs, and the
// function that runs it with the arguments after its name. A command throws UsageError for wrong arguments and
// returns its exit status.
struct ToolCommand
{
    const char* name;
    const char* arguments;
    const char* summary;
    ToolNeeds needs;
    int (*run)(const QStringList& arguments);
};

// Opens an inquiry the way the window's Open does (openInquiryFile). The reader's messages go to stderr as they
// stand. ExitDone after a read, ExitFindings for a foreign format, ExitFailed for an error.
int openInquiry(Inquiry& inquiry, const QString& fileName);

// stdout and stderr; text as UTF-8, a message with a line break after it.
void writeOut(const QByteArray& bytes);
void printError(const QString& message);

int runJson(const QStringList& arguments);
int runNormalize(const QStringList& arguments);
int runCheck(const QStringList& arguments);
int runPrivacy(const QStringList& arguments);
// In the module lumora-tool-pdf (see PdfModule.h).
int runPdf(const QStringList& arguments);
