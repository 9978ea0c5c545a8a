// Start-up steps that need no window: the settings the compiler driver and syntax check run
// with, and the application's identity. The new-project state is model/NewProject.h.
#pragma once

#include "model/NewProject.h"

// Copies the compiler folder and "Zawsze kompiluj" from Settings() to the compiler setup, and
// the editor font to the code editors.
void ApplyCompilerSettings();

// The application's name and desktop-file name. No display name is set: the window system
// would show it after every caption, and each window's caption is exactly its own text.
void SetApplicationIdentity();

// Installs Qt's own translation (qtbase) for the system's language, when the system has it
// (Debian: qt6-translations-l10n); false when there is none for that language.
bool LoadQtTranslations();
