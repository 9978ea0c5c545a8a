// The list of next-phase choices (Wybor) of one phase, shared by the group-program and the
// phase-group-program editors. A list ends at the first entry with an empty condition; the
// controller looks at no more than the program's first IleFaz entries.
#pragma once

#include "model/Programs.h"

namespace PhaseChoices {

// Entries before the first empty condition.
int Count(const TWybory &choices);

// Removes entry row (1-based); the later entries move up and the last place is cleared, so
// emptying a condition in the middle keeps the ones after it.
void Remove(TWybory &choices, int row);

// Phase `removed` (1-based) left its program: choices leading to it disappear (the later ones
// move up), choices leading past it lead one phase lower.
void FollowPhaseRemoval(TWybory &choices, int removed);

// Targets naming a phase beyond the program's phaseCount are reset to 0 (no target), so that
// what an editor shows as an empty target is what it stores.
void ResetStrayTargets(TWybory &choices, int phaseCount);

// Rows an editor offers for a program of phaseCount phases: every stored choice that the
// controller runs plus one empty row to add another, never more than phaseCount or MaxWybor.
int EditableRows(const TWybory &choices, int phaseCount);

} // namespace PhaseChoices
