#include "editing/programs/ProgramFrames.h"

#include "editing/programs/FlashingYellowFrame.h"
#include "editing/programs/GroupProgramFrame.h"
#include "editing/programs/PhaseGroupProgramFrame.h"
#include "editing/usercode/ProgramEditorFrame.h"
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
