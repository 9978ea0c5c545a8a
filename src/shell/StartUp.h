// Start-up steps that need no window: the settings the compiler driver and syntax check run
// with, and the new-project state every run starts from.
#pragma once

// Copies the compiler folder and "Zawsze kompiluj" from Settings() to the compiler setup, and
// the editor font to the code editors.
void ApplyCompilerSettings();

// The state before the main window: empty tables (rc zeroed, then the new-project reset) and a
// fresh current project.
void StartWithNewProject();
