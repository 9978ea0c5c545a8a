#include "model/IntergreenCalculation.h"

#include <algorithm>
#include <cmath>
#include <map>

TPointTime PointTime(const TIntergreenGeometry &geometry, int point, bool reversed)
{
    const TConflictPoint &p = geometry.Points[point];
    TPointTime t;
    t.Point = point;
    t.ClearingStream = geometry.IndexOfStream(reversed ? p.Second : p.First);
    t.EnteringStream = geometry.IndexOfStream(reversed ? p.First : p.Second);
    t.ClearingDistance = reversed ? p.SecondDistance : p.FirstDistance;
    t.EnteringDistance = reversed ? p.FirstDistance : p.SecondDistance;
    if (t.ClearingStream < 0 || t.EnteringStream < 0)
        return t;
    const TGeometryStream &a = geometry.Streams[t.ClearingStream];
    const TGeometryStream &b = geometry.Streams[t.EnteringStream];
    t.ClearanceTime = CentiToDouble(a.ClearanceTime);
    // Hundredths over hundredths: the scale cancels.
    t.ClearingTime =
        a.ClearingSpeed > 0 ? double(t.ClearingDistance + a.Length) / double(a.ClearingSpeed) : 0.0;
    t.EnteringTime =
        b.EnteringSpeed > 0 ? double(t.EnteringDistance) / double(b.EnteringSpeed) : 0.0;
    t.Milliseconds = std::llround((t.ClearanceTime + t.ClearingTime - t.EnteringTime) * 1000.0);
    return t;
}

int IntergreenSeconds(qint64 milliseconds)
{
    if (milliseconds <= 0)
        return 0;
    return int((milliseconds + 999) / 1000);
}

std::vector<TComputedIntergreen> ComputeIntergreen(const TIntergreenGeometry &geometry)
{
    std::map<std::pair<int, int>, TPointTime> largest;
    for (int i = 0; i < geometry.Points.size(); ++i) {
        for (bool reversed : {false, true}) {
            const TPointTime t = PointTime(geometry, i, reversed);
            if (t.ClearingStream < 0 || t.EnteringStream < 0)
                continue;
            const int ending = geometry.Streams[t.ClearingStream].Group;
            const int starting = geometry.Streams[t.EnteringStream].Group;
            if (ending == starting)
                continue;
            const auto [it, inserted] = largest.try_emplace(std::pair(ending, starting), t);
            if (!inserted && t.Milliseconds > it->second.Milliseconds)
                it->second = t;
        }
    }
    std::vector<TComputedIntergreen> result;
    result.reserve(largest.size());
    for (const auto &[pair, t] : largest)
        result.push_back({pair.first, pair.second, IntergreenSeconds(t.Milliseconds), t});
    return result;
}

namespace {

TNullableInt cellOf(const TIntergreenMatrix &m, int ending, int starting)
{
    if (ending < 0 || starting < 0 || ending >= m.Size() || starting >= m.Size())
        return {};
    return m.GetValue(ending, starting);
}

} // namespace

TNullableInt ControllerIntergreen(const TIntergreenMatrix &base,
                                  const TIntergreenMatrix &correction, int ending, int starting)
{
    const TNullableInt sum = cellOf(base, ending, starting) + cellOf(correction, ending, starting);
    if (!sum.HasValue() || sum.ValueOr(0) >= 255)
        return {};
    return sum;
}

TIntergreenVerdict CompareIntergreen(int computed, const TNullableInt &matrix)
{
    if (!matrix.HasValue())
        return TIntergreenVerdict::Missing;
    return matrix.ValueOr(0) < computed ? TIntergreenVerdict::TooShort : TIntergreenVerdict::Enough;
}

std::vector<TIntergreenComparison>
CompareWithMatrix(const std::vector<TComputedIntergreen> &computed, const TIntergreenMatrix &base,
                  const TIntergreenMatrix &correction)
{
    std::vector<TIntergreenComparison> result;
    result.reserve(computed.size());
    for (const TComputedIntergreen &c : computed) {
        const TNullableInt matrix =
            ControllerIntergreen(base, correction, c.Ending - 1, c.Starting - 1);
        result.push_back(
            {c.Ending, c.Starting, c.Seconds, matrix, CompareIntergreen(c.Seconds, matrix)});
    }
    return result;
}

int RaiseToComputed(TIntergreenMatrix &base, TIntergreenMatrix &correction,
                    const std::vector<TComputedIntergreen> &computed, int groupCount)
{
    int size = std::max({base.Size(), correction.Size(), groupCount});
    for (const TComputedIntergreen &c : computed)
        size = std::max({size, c.Ending, c.Starting});
    if (base.Size() < size)
        base.Resize(size);
    if (correction.Size() < size)
        correction.Resize(size);
    int raised = 0;
    for (const TComputedIntergreen &c : computed) {
        const int e = c.Ending - 1;
        const int s = c.Starting - 1;
        const TNullableInt now = ControllerIntergreen(base, correction, e, s);
        if (CompareIntergreen(c.Seconds, now) == TIntergreenVerdict::Enough)
            continue;
        // base + correction = computed. A sum of 255 or more reads as no conflict; its base is
        // left as it is rather than lowered, and the pair stays missing.
        const qint32 wanted = c.Seconds - correction.GetValue(e, s).ValueOr(0);
        const TNullableInt old = base.GetValue(e, s);
        if (old.HasValue() && old.ValueOr(0) >= wanted)
            continue;
        base.SetValue(e, s, wanted);
        ++raised;
    }
    return raised;
}
