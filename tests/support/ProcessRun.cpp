#include "support/ProcessRun.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>

TProcessRun RunProcess(const QString &program, const QStringList &arguments,
                       const TRunOptions &options)
{
    QProcess process;
    if (options.environment)
        process.setProcessEnvironment(*options.environment);
    if (!options.workingDirectory.isEmpty())
        process.setWorkingDirectory(options.workingDirectory);
    if (!options.input)
        process.setStandardInputFile(QProcess::nullDevice());
    if (options.mergedChannels)
        process.setProcessChannelMode(QProcess::MergedChannels);
    const QDeadlineTimer deadline = options.timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever)
                                                          : QDeadlineTimer(options.timeoutMs);
    process.start(program, arguments);
    if (!process.waitForStarted(-1)) {
        TProcessRun failed;
        failed.err = process.errorString();
        return failed;
    }
    if (options.input) {
        process.write(*options.input);
        process.closeWriteChannel();
    }
    // Short waits with the event loop turning in between: a double living in this process must
    // be able to answer while the program runs.
    while (process.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        process.waitForFinished(20);
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
    }
    TProcessRun run;
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
    } else if (process.exitStatus() == QProcess::NormalExit) {
        run.exitCode = process.exitCode();
    }
    run.out = process.readAllStandardOutput();
    if (!options.mergedChannels)
        run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}
