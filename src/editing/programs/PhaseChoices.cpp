#include "editing/programs/PhaseChoices.h"

#include <algorithm>

namespace PhaseChoices {

int Count(const TWybory &choices)
{
    int n = 0;
    while (n < MaxWybor && !choices[n + 1].Warunek.isEmpty())
        ++n;
    return n;
}

void Remove(TWybory &choices, int row)
{
    if (row < 1 || row > MaxWybor)
        return;
    for (int i = row; i < MaxWybor; ++i)
        choices[i] = choices[i + 1];
    choices[MaxWybor] = TWybor{};
}

void FollowPhaseRemoval(TWybory &choices, int removed)
{
    // Walk every stored place, not only the live list: entries past an empty condition are
    // still in the file and must not be left pointing at the wrong phase.
    int row = 1;
    for (int seen = 0; seen < MaxWybor; ++seen) {
        TWybor &choice = choices[row];
        if (choice.Faza == removed) {
            Remove(choices, row);
            continue;
        }
        if (choice.Faza > removed)
            --choice.Faza;
        ++row;
    }
}

int EditableRows(const TWybory &choices, int phaseCount)
{
    const int limit = std::clamp(phaseCount, 0, MaxWybor);
    return std::min(Count(choices) + 1, limit);
}

void ResetStrayTargets(TWybory &choices, int phaseCount)
{
    for (TWybor &choice : choices)
        if (choice.Faza > phaseCount)
            choice.Faza = 0;
}

} // namespace PhaseChoices
