// The same library's own header: found through its include root.
#include "model/NewProject.h"

void LayersProbe()
{
    ResetToNewProject();
}
