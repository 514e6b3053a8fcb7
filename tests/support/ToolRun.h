#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// lumora-tool run as a user or a script runs it: the built program, its output, its exit status.

struct ToolRun
{
    int status = -1; // -1 when the tool did not finish within a minute or crashed
    QByteArray out;
    QString err;
};

// Runs the built lumora-tool with arguments. A launcher runs it in its stead, with the tool's path and the
// arguments after its own: {"setpriv", "--reuid=..."}, or {"/bin/sh", "-c", "ulimit ...; exec \"$0\" \"$@\""}.
ToolRun runTool(const QStringList& arguments, const QStringList& launcher = {});
