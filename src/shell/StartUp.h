// Start-up steps that need no window: the settings the compiler driver and syntax check run
// with, and the new-project state every run starts from.
#pragma once

// Copies the compiler folder and "Zawsze kompiluj" from Settings() to the compiler setup, and
// the editor font to the code editors.
void ApplyCompilerSettings();

// The state before the main window: empty tables (rc zeroed, then the new-project reset) and a
// fresh current project.
void StartWithNewProject();

class TProject;

// The state "Nowy projekt" leaves: a fresh current project, the tables reset and no guided step
// done (rc.Menu -1). The desktop's New and velmora-cli's "new" both come through here, so the
// files they write cannot differ.
TProject &ResetToNewProject();

// The application's name and desktop-file name. No display name is set: the window system
// would show it after every caption, and each window's caption is exactly its own text.
void SetApplicationIdentity();
