#include "ToolRun.h"

#include <QProcess>

ToolRun runTool(const QStringList& arguments, const QStringList& launcher)
{
    const QString tool = QStringLiteral(LUMORA_TOOL);
    QProcess process;
    if (launcher.isEmpty()) {
        process.start(tool, arguments);
    } else {
        process.start(launcher.first(), launcher.mid(1) + QStringList{tool} + arguments);
    }
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        qWarning("lumora-tool did not finish");
        return {};
    }
    return {process.exitCode(), process.readAllStandardOutput(), QString::fromUtf8(process.readAllStandardError())};
}
