// Runs one external tool (the ARM cross-compiler) and hands back everything it printed as one
// 8-bit text. The program is started directly with an argument list, never through a shell, so
// no path or text of a project can change what is run. Knows nothing of projects.
#pragma once

#include "model/AnsiText.h"

#include <QString>
#include <QStringList>

// One command: the program and its arguments, each passed to the process as it stands.
struct TCommandLine
{
    QString program;
    QStringList arguments;
    // The child's current folder (the caller's when empty); this process's own never changes.
    QString workingDirectory = {};

    // The command as a person would type it into a shell (arguments quoted where needed); for
    // the error file and messages only, never executed.
    QString ToString() const;
};

struct TCommandResult
{
    TAnsiString output; // standard output and standard error, in the order written
    bool started = false;
    bool crashed = false;
    int exitCode = 0;

    // Started, ended on its own and returned 0.
    bool succeeded() const { return started && !crashed && exitCode == 0; }
};

// Runs the command to its end (no time limit) with standard output and standard error merged.
// A program that cannot be started, that crashes, or that fails without printing anything
// leaves a message of ours in the output, so that an empty output always means success.
TCommandResult RunCommand(const TCommandLine &command);

// The output of RunCommand: empty when the command printed nothing and succeeded.
TAnsiString SystemCMD(const TCommandLine &command);

// Compiler output to the tool's line ends: every CR removed, then every LF made CR LF.
TAnsiString NormaliseLineEnds(const TAnsiString &text);
