// velmora-cli run as a user's script runs it. The CLI tests' CMakeLists define VELMORA_CLI as
// the path of the program they depend on.
#pragma once

#include "support/ProcessRun.h"

inline TProcessRun RunCli(const QStringList &arguments, const TRunOptions &options = {})
{
    return RunProcess(QStringLiteral(VELMORA_CLI), arguments, options);
}
