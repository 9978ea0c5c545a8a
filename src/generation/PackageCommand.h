// "Do pliku": the open project compiled into the working folder and written as a program
// package beside the project file (its path with ".vlp").
#pragma once

#include <QString>

class TProject;
struct TCompilerSetup;

struct TCompilation;

// What a compilation means for a package: nothing printed, only warnings, or errors. A compiler
// that did not run, did not return 0 or left no object has failed, whatever it printed.
enum class TCompilerVerdict { Clean, Warnings, Errors };
TCompilerVerdict JudgeCompilation(const TCompilation &compilation);

// Writes the file writer's package of the project to the project's path with ".vlp" (or to
// target when given). The old package is replaced only once the new one is complete. Returns
// the path written. Throws TError.
QString WritePackageBesideProject(const QString &workingFolder, const TProject &project,
                                  const QString &target = {});

// The whole command for the main window, after the project was saved: compiles, lets the user
// decide on compiler output, writes the package and tells the user where it is. Every message
// goes through Questions(). Returns true when the package was written.
bool EksportDoPliku(const TCompilerSetup &setup, const TProject &project);
