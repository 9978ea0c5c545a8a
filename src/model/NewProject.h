// The states a run starts from and "Nowy projekt" leaves, kept in one place so that the desktop
// program and velmora-cli cannot write different new projects.
#pragma once

class TProject;

// The state before the main window: empty tables (rc zeroed, then the new-project reset) and a
// fresh current project.
void StartWithNewProject();

// The state "Nowy projekt" leaves: a fresh current project, the tables reset and no guided step
// done (rc.Menu -1). The desktop's New and velmora-cli's "new" both come through here, so the
// files they write cannot differ.
TProject &ResetToNewProject();
