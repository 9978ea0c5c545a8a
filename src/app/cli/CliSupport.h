// Pieces that several velmora-cli commands share.
#pragma once

#include "generation/CompilerSetup.h"

#include <QString>
#include <QTemporaryDir>

class TProject;

namespace Cli {

// Resets the tables and reads the project file as the main window's Open does; the project
// remembers its path (the error file, the package and the map are found beside it).
TProject &OpenProjectFile(const QString &path);

// A working folder for one command: a new temporary folder holding the four C headers, and
// the compiler setup that uses it (the compiler folder from --compiler-dir or the default).
class TCliWorkFolder
{
public:
    explicit TCliWorkFolder(const QString &compilerFolder);
    const TCompilerSetup &setup() const { return fSetup; }
    QString path() const { return fDir.path(); }

private:
    QTemporaryDir fDir;
    TCompilerSetup fSetup;
};

} // namespace Cli
