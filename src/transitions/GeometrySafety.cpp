#include "transitions/GeometrySafety.h"

#include "model/Project.h"

#include <algorithm>

TRequiredIntergreen::TRequiredIntergreen(const TIntergreenMatrix &base,
                                         const TIntergreenMatrix &correction,
                                         const std::vector<TComputedIntergreen> &computed)
{
    int size = std::max(base.Size(), correction.Size());
    for (const TComputedIntergreen &c : computed)
        size = std::max({size, c.Ending, c.Starting});
    fMatrix = TIntergreenMatrix(size);
    fFromGeometry.assign(size_t(size) * size_t(size), false);
    // Cells the controller reads as no conflict (255 or more) keep their sums, so that the
    // check sees exactly what it saw without geometry unless a computed time applies.
    auto cell = [](const TIntergreenMatrix &m, int e, int s) -> TNullableInt {
        return e < m.Size() && s < m.Size() ? m.GetValue(e, s) : TNullableInt();
    };
    for (int e = 0; e < size; ++e) {
        for (int s = 0; s < size; ++s)
            fMatrix.SetValue(e, s, cell(base, e, s) + cell(correction, e, s));
    }
    for (const TComputedIntergreen &c : computed) {
        const int e = c.Ending - 1;
        const int s = c.Starting - 1;
        const TNullableInt matrix = ControllerIntergreen(base, correction, e, s);
        if (CompareIntergreen(c.Seconds, matrix) == TIntergreenVerdict::Enough)
            continue;
        fMatrix.SetValue(e, s, c.Seconds);
        fFromGeometry[size_t(e) * size_t(size) + size_t(s)] = true;
    }
}

bool TRequiredIntergreen::FromGeometry(int ending, int starting) const
{
    const int size = fMatrix.Size();
    if (ending < 1 || starting < 1 || ending > size || starting > size)
        return false;
    return fFromGeometry[size_t(ending - 1) * size_t(size) + size_t(starting - 1)];
}

void MarkGeometryViolations(std::vector<TSafetyViolation> &violations,
                            const TRequiredIntergreen &required)
{
    const TIntergreenMatrix &m = required.Matrix();
    auto time = [&](int e, int s) -> TNullableInt {
        return e >= 1 && s >= 1 && e <= m.Size() && s <= m.Size() ? m.GetValue(e - 1, s - 1)
                                                                  : TNullableInt();
    };
    for (TSafetyViolation &v : violations) {
        if (v.Kind == TSafetyViolation::Transition) {
            v.FromGeometry = required.FromGeometry(v.First, v.Second);
        } else if (v.Kind == TSafetyViolation::PhaseConflict) {
            bool deciding = false;
            bool allGeometry = true;
            for (const auto &[e, s] :
                 {std::pair(v.First, v.Second), std::pair(v.Second, v.First)}) {
                if (time(e, s) == TNullableInt(v.Required)) {
                    deciding = true;
                    allGeometry = allGeometry && required.FromGeometry(e, s);
                }
            }
            v.FromGeometry = deciding && allGeometry;
        }
    }
}

std::vector<TSafetyViolation> CheckProjectSafety(const TProgramy &programs, const TProject &project)
{
    if (project.IntergreenGeometry().IsEmpty())
        return CheckSignalSafety(programs, project.IntergreenMatrix(),
                                 project.IntergreenCorMatrix());
    const TRequiredIntergreen required(project.IntergreenMatrix(), project.IntergreenCorMatrix(),
                                       ComputeIntergreen(project.IntergreenGeometry()));
    std::vector<TSafetyViolation> violations =
        CheckSignalSafety(programs, required.Matrix(), TIntergreenMatrix());
    MarkGeometryViolations(violations, required);
    return violations;
}
