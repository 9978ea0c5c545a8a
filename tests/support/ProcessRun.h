// Runs a program as a separate process the way a user's script runs it, and hands back what it
// said and how it ended. While it waits, the test's own event loop keeps turning, so a double
// served by the test (a controller, a console) answers the program.
#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

struct TRunOptions
{
    std::optional<QByteArray> input;                // standard input; none: an empty one
    std::optional<QProcessEnvironment> environment; // none: this process's environment
    QString workingDirectory;                       // empty: this process's
    int timeoutMs = 120000;                         // -1: as long as it takes
    bool mergedChannels = false;                    // standard error into out, in the order written
};

struct TProcessRun
{
    int exitCode = -1; // -1 when it did not start, crashed or ran out of time
    QByteArray out;    // standard output is data (documents, JSON) as often as text
    QString err;       // standard error is always messages to the user; why it did not start

    QString outText() const { return QString::fromUtf8(out); }
};

TProcessRun RunProcess(const QString &program, const QStringList &arguments,
                       const TRunOptions &options = {});
