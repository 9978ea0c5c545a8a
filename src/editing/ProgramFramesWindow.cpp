#include "editing/ProgramFramesWindow.h"

#include "editing/FlashingYellowFrame.h"
#include "editing/GroupProgramFrame.h"
#include "editing/PhaseGroupProgramFrame.h"
#include "editing/ProgramEditorFrame.h"
#include "model/Programs.h"

void InstallProgramFrames()
{
    ProgramFrameFactory() = [](QWidget *parent, TProject &project, TProgram &copy,
                               int position) -> TProgramEditorFrame * {
        if (IsGrupowy(&copy))
            return new TfrFazy(parent, &project, static_cast<TProgramGrupowy *>(&copy), position);
        if (IsZM(&copy))
            return new TfrZM(parent, &project, &copy);
        // Phase-group and entry programs; any other kind gets the page saying it is not edited.
        return CreatePhaseGroupFrame(parent, project, copy, position);
    };
}
