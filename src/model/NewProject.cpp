/*
 * StartWithNewProject zeroes rc before clearing the tables. ResetToNewProject does not zero rc; it
 * replaces the project before clearing the tables and sets rc.Menu last.
 */
#include "model/NewProject.h"

#include "model/Project.h"
#include "model/Tables.h"

#include <memory>

void StartWithNewProject()
{
    rc = TRC{};
    CzyscZmienne();
    SetProject(std::make_unique<TProject>());
}

TProject &ResetToNewProject()
{
    SetProject(std::make_unique<TProject>());
    CzyscZmienne();
    rc.Menu = -1;
    return GetCurrentProject();
}
