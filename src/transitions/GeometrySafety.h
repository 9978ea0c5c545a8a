// The intergreen times the signal-safety check requires where the project holds the
// intersection's geometry: per ordered pair the larger of the controller's time (base plus
// correction) and the time computed from the conflict points, with a mark where the computed
// time decides (it is larger, or the matrix has no conflict there at all).
#pragma once

#include "model/IntergreenCalculation.h"
#include "model/IntergreenMatrix.h"
#include "transitions/SafetyCheck.h"

#include <vector>

class TProject;

class TRequiredIntergreen
{
public:
    TRequiredIntergreen(const TIntergreenMatrix &base, const TIntergreenMatrix &correction,
                        const std::vector<TComputedIntergreen> &computed);

    // Base plus correction raised to the computed times: what the check reads as its base
    // matrix (with an empty correction).
    const TIntergreenMatrix &Matrix() const { return fMatrix; }
    // 1-based groups.
    bool FromGeometry(int ending, int starting) const;

private:
    TIntergreenMatrix fMatrix;
    std::vector<bool> fFromGeometry;
};

// Sets FromGeometry on each violation whose required time came from the geometry: a transition
// when its pair's does, a phase conflict when every direction giving its required time does.
void MarkGeometryViolations(std::vector<TSafetyViolation> &violations,
                            const TRequiredIntergreen &required);

// The check of the project's programs: today's check when it holds no geometry, otherwise the
// check against the required times above, with the violations they decide marked.
std::vector<TSafetyViolation> CheckProjectSafety(const TProgramy &programs,
                                                 const TProject &project);
