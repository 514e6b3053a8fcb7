#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

// Printing to PDF needs Qt GUI, its fonts and a platform plugin; reading, checking and writing inquiries need Qt
// Core alone. So lumora-tool holds the latter and loads the former from the module lumora-tool-pdf beside it, only
// for the command that prints: the other commands load no more of Qt than its core (half the time of a short run
// went into loading the libraries Qt GUI brings along) and run where no platform plugin is installed.
//
// The module is entered through these two C functions. Nothing is thrown across its border: the module and the
// tool each have their own copy of the library, exceptions included.
namespace PdfModule {

// Starts the GUI application the module paints with (offscreen unless QT_QPA_PLATFORM says otherwise), with the
// printout's fonts registered.
using StartFunction = QCoreApplication* (*)(int& argc, char** argv);
inline constexpr char StartSymbol[] = "lumoraPdfStart";

// Runs the pdf command on its arguments and returns its exit status; for wrong arguments it returns ExitUsage and
// puts the message into usageMessage.
using RunFunction = int (*)(const QStringList& arguments, QString& usageMessage);
inline constexpr char RunSymbol[] = "lumoraPdfRun";

} // namespace PdfModule
