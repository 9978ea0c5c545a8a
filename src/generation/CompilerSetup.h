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

// The compiler folder the build places beside the executables: "compiler/bin" in the folder of
// the running program.
QString DefaultCompilerFolder();
