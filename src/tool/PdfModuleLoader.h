#pragma once

#include "tool/PdfModule.h"

#include <QLibrary>

// Finds lumora-tool-pdf in the folder of the running program and resolves its entry points. Works before any
// application object exists, since the module is the one to create it. The module stays loaded to the end of the
// program: the application it created lives as long.
class PdfModuleLoader
{
public:
    // False, with errorString() saying why, when the module is missing or not the one this tool expects.
    bool load();
    QString errorString() const { return m_error; }

    PdfModule::StartFunction start = nullptr;
    PdfModule::RunFunction run = nullptr;

private:
    QLibrary m_library;
    QString m_error;
};
