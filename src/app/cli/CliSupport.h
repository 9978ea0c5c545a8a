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

// Refuses a project whose programs break signal safety, before anything is written or sent:
// throws TError with the check's lines and what to do about them, unless allowUnsafe (the
// command's --allow-unsafe), which only tells on stderr how many there are.
void RefuseUnsafeProject(const TProject &project, bool allowUnsafe);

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
