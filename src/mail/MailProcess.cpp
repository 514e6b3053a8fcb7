#include "mail/MailProcess.h"

#include <QProcess>

void startMailProcess(const QString& program, const QStringList& arguments, QObject* context,
                      std::function<void(std::optional<int>)> ended)
{
    // Without a parent and deleted only once it has ended: a QProcess that is destroyed kills its program.
    auto* process = new QProcess;
    process->setProgram(program);
    process->setArguments(arguments);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(process, &QProcess::finished, context, [ended](int code, QProcess::ExitStatus status) {
        ended(status == QProcess::NormalExit ? std::optional<int>(code) : std::nullopt);
    });
    QObject::connect(process, &QProcess::errorOccurred, context, [ended](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            ended(std::nullopt);
        }
    });
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    QObject::connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            process->deleteLater();
        }
    });
    process->start();
}
