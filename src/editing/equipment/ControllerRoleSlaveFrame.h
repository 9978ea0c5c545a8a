// A coordination role sub-page of the settings page. It edits the settings page's working copy
// of the coordination: it shows the copy's values when created and stores its choices into the
// copy on Save. Object names of the controls, for the window's tests: "tbSource", "timeSync",
// "programSource", "medium" (radio groups) and "lanQ38", "lan", "rs485" (check boxes).
#pragma once

#include "widgets/SaveableFrame.h"

struct TCoordination;
class TRadioGroupWidget;

// "Podrzędny": follows a master over one medium. Creating it for values it has no button for
// throws TError ("Invalid medium", ...).
class TControllerRoleSlaveFrame : public TSaveableFrame
{
    Q_OBJECT

public:
    TControllerRoleSlaveFrame(TProject &project, TCoordination &coordination,
                              QWidget *parent = nullptr);
    void Save() override;

private:
    TCoordination &fCoordination;
    TRadioGroupWidget *fProgramSource;
    TRadioGroupWidget *fTbSource;
    TRadioGroupWidget *fTimeSync;
    TRadioGroupWidget *fMedium;
};
