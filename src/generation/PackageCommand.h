// "Do pliku": the open project compiled into the working folder and written as a program
// package beside the project file (its path with ".vlp").
#pragma once

#include <QString>

class TProject;
struct TCompilerSetup;

// What the compiler's output means for a package: nothing printed, only warnings, or errors.
enum class TCompilerVerdict { Clean, Warnings, Errors };
TCompilerVerdict JudgeCompilerOutput(const QString &output);

// Writes the file writer's package of the project into workingFolder + "tmp.vlp" and moves it
// to the project's path with ".vlp" (or to target when given), replacing an older file.
// Returns the path written. Throws TError.
QString WritePackageBesideProject(const QString &workingFolder, const TProject &project,
                                  const QString &target = {});

// The whole command for the main window, after the project was saved: compiles, lets the user
// decide on compiler output, writes the package and tells the user where it is. Every message
// goes through Questions(). Returns true when the package was written.
bool EksportDoPliku(const TCompilerSetup &setup, const TProject &project);
