// A coordination role sub-page of the settings page. It edits the settings page's working copy
// of the coordination: it shows the copy's values when created and stores its choices into the
// copy on Save. Object names of the controls, for the window's tests: "tbSource", "timeSync",
// "programSource", "medium" (radio groups) and "lanQ38", "lan", "rs485" (check boxes).
#pragma once

#include "widgets/SaveableFrame.h"

struct TCoordination;
class TRadioGroupWidget;

// "Niezależny": no coordination link.
class TControllerRoleIndependentFrame : public TSaveableFrame
{
    Q_OBJECT

public:
    TControllerRoleIndependentFrame(TProject &project, TCoordination &coordination,
                                    QWidget *parent = nullptr);
    void Save() override;

private:
    TCoordination &fCoordination;
    TRadioGroupWidget *fTbSource;
    TRadioGroupWidget *fTimeSync;
};
