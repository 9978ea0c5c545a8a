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
// the working folder's headers on the include path; it runs in the compiler's folder.
TCommandLine CompileCommand(const TCompilerSetup &setup, const QString &objectFile,
                            const QString &cFile);

// The command as the error file's first line shows it, every path in double quotes:
// "<folder>/gcc" -shared ... -o "<object>" "<C file>" -I"<working folder>" -Wall.
QString CompileCommandText(const TCompilerSetup &setup, const QString &objectFile,
                           const QString &cFile);

// What one compilation gave: the output (CR LF line ends) and whether it succeeded, that is the
// compiler ran, returned 0 and left the object file. A failed compilation always has output.
struct TCompilation
{
    TAnsiString output;
    bool succeeded = false;
};

// The error file of a project: its path with the extension changed to ".ERR"
// ("/x/Skrzyz.prg" → "/x/Skrzyz.ERR"). A project never saved has no path; its error file is
// "plik.ERR" in the output folder, beside the C file.
QString ErrorFilePath(const QString &projectFile, const QString &outputFolder);

// The project's file path: the project object's, or the tables' PlikProjektu.
QString ProjectFilePath(const TProject &project);

// Throws TError when a file the tool writes beside the project would be the project file
// itself (a project named "x.vlp", "x.ERR" or "x.cpp").
void RefuseProjectAsCompanion(const TProject &project, const QString &companion);

// Compiles the project into outputFolder (the working folder KatalogTemp when empty):
// rebuilds the notation's names, writes "plik.c", removes an old "plik.so" (so that a failed
// compilation never leaves a stale object to be packed), runs the compiler, writes the error
// file (the command, a line end, then the output) and returns the output with CR LF line ends.
// Never changes the process's current folder. Throws TError when generation fails (before the
// compiler runs) or when the error file cannot be written (after it ran).
TAnsiString KompilacjaProjektu(const QString &outputFolder, const TCompilerSetup &setup,
                               const TProject &project);
// The same, with the verdict.
TCompilation Kompilacja(const QString &outputFolder, const TCompilerSetup &setup,
                        const TProject &project);

// The compilation for a program package or an upload (into the working folder): a failed one
// throws TError with the compiler's message; otherwise the output (warnings, or nothing).
QString KompilacjaDoPaczki(const TCompilerSetup &setup, const TProject &project);

// The message for compiler output: "Kompilator zwrócił komunikat:\n" + output + "Szczegóły w
// pliku *.ERR".
QString KomunikatKompilatora(const QString &output);

// "Kompilacja projektu" of the main window: compiles into the project's folder (the working
// folder for a project never saved) with the process-wide setup. The output stays in the error
// file and is returned for callers that want it.
TAnsiString KompilacjaProjektuWKatalogu(const TProject &project);

// "Do pliku CPP" of the main window: writes the C file beside the project file, with its
// extension changed to ".cpp", and returns the message to show, "Wygenerowano: " + path.
// Throws TError for a project that was never saved or when generation fails.
QString DoPlikuCPP(const TProject &project);
