// The compiler driver: turns the open project into the shared object the controller runs. It
// writes the C file ("plik.c"), runs the ARM cross-compiler on it, keeps the command and what the
// compiler printed in the error file beside the project (".ERR") and hands the output back; an
// empty output means success, and the caller decides what to tell the user.
#pragma once

#include "generation/CommandRunner.h"
#include "generation/CompilerSetup.h"
#include "model/AnsiText.h"

#include <QString>

class TProject;

inline const QString CFileName = QStringLiteral("plik.c");
inline const QString ObjectFileName = QStringLiteral("plik.so");

// The command that builds objectFile from cFile for the controller's ARM920T (ARMv4T), with
// the working folder's headers on the include path.
TCommandLine CompileCommand(const TCompilerSetup &setup, const QString &objectFile,
                            const QString &cFile);

// The error file of a project: its path with the extension changed to ".ERR"
// ("/x/Skrzyz.prg" → "/x/Skrzyz.ERR"). A project never saved has no path; its error file is
// "plik.ERR" in the output folder, beside the C file.
QString ErrorFilePath(const QString &projectFile, const QString &outputFolder);

// The project's file path: the project object's, or the tables' PlikProjektu.
QString ProjectFilePath(const TProject &project);

// Compiles the project into outputFolder (the working folder KatalogTemp when empty):
// rebuilds the notation's names, writes "plik.c", removes an old "plik.so" (so that a failed
// compilation never leaves a stale object to be packed), runs the compiler, writes the error
// file (the command, a line end, then the output) and returns the output with CR LF line ends.
// Never changes the process's current folder. Throws TError when generation fails (before the
// compiler runs) or when the error file cannot be written (after it ran).
TAnsiString KompilacjaProjektu(const QString &outputFolder, const TCompilerSetup &setup,
                               const TProject &project);

// "Kompilacja projektu" of the main window: compiles into the project's folder (the working
// folder for a project never saved) with the process-wide setup. The output stays in the error
// file and is returned for callers that want it.
TAnsiString KompilacjaProjektuWKatalogu(const TProject &project);

// "Do pliku CPP" of the main window: writes the C file beside the project file, with its
// extension changed to ".cpp", and returns the message to show, "Wygenerowano: " + path.
// Throws TError for a project that was never saved or when generation fails.
QString DoPlikuCPP(const TProject &project);
