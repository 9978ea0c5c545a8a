// Where the tool finds the ARM cross-compiler and its working folder, and whether user functions
// are checked whenever an editor closes. The shell fills the process-wide copy from the settings
// at start-up and after the settings dialog; the CLI and tests pass their own.
#pragma once

#include <QString>

struct TCompilerSetup
{
    QString KatGCC;      // folder holding the compiler driver "gcc"
    QString KatalogTemp; // working folder with the four C headers; syntax-check files go here
    bool ZawszeKompiluj = false;

    // The driver program inside KatGCC.
    QString CompilerPath() const;
};

// The process-wide setup the editors' syntax checks and the main window's commands use.
TCompilerSetup &CompilerSetup();

// The compiler folder used unless the settings name another, for the running program: see
// DefaultCompilerFolderFor.
QString DefaultCompilerFolder();

// The default compiler folder of a program in exeFolder: "compiler/bin" beside it where the
// build places the driver, else the folder an installed program's package puts it in
// (<prefix>/lib/velmora/compiler/bin for a program in <prefix>/bin, wherever the prefix lies);
// when neither holds a "gcc", the folder beside the program, where the user is told to put one.
QString DefaultCompilerFolderFor(const QString &exeFolder);
