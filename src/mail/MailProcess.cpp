#include "mail/MailProcess.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

void startMailProcess(const QString& program, const QStringList& arguments, QObject* context,
                      std::chrono::milliseconds patience, std::function<void(std::optional<int>)> ended,
                      std::function<void()> stillRunning)
{
    // Without a parent and deleted only once it has ended: a QProcess that is destroyed kills its program.
    auto* process = new QProcess;
    process->setProgram(program);
    process->setArguments(arguments);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    auto running = std::make_shared<bool>(true);
    auto end = [ended, running](std::optional<int> code) {
        if (*running) {
            *running = false;
            ended(code);
        }
    };
    QObject::connect(process, &QProcess::finished, context, [end](int code, QProcess::ExitStatus status) {
        end(status == QProcess::NormalExit ? std::optional<int>(code) : std::nullopt);
    });
    QObject::connect(process, &QProcess::errorOccurred, context, [end](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            end(std::nullopt);
        }
    });
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    QObject::connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            process->deleteLater();
        }
    });
    QTimer::singleShot(patience, context, [running, stillRunning] {
        if (*running) {
            stillRunning();
        }
    });
    process->start();
}

bool mailProgramExists(const QString& program)
{
    if (program.contains(QLatin1Char('/')) || program.contains(QLatin1Char('\\'))) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable();
    }
    return !QStandardPaths::findExecutable(program).isEmpty();
}
