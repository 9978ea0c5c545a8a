// Minimum intergreen times computed from the intersection's geometry. For a conflict point of
// a clearing stream a and an entering stream b, at distances sa and sb from their stop lines:
//
//     t = ClearanceTime(a) + (sa + Length(a)) / ClearingSpeed(a) - sb / EnteringSpeed(b)
//
// Every point counts in both directions. The time from group g (ending) to group h (starting)
// is the largest t over the points between a stream of g and a stream of h, rounded to 0.001 s
// and then up to a whole second, and 0 when below 0. Pairs without a point have no time.
#pragma once

#include "model/IntergreenGeometry.h"
#include "model/IntergreenMatrix.h"

#include <vector>

// One direction of one conflict point, with every term of the formula.
struct TPointTime
{
    int Point = 0;          // index into the geometry's points
    int ClearingStream = 0; // indices into the geometry's streams
    int EnteringStream = 0;
    qint32 ClearingDistance = 0; // sa, hundredths of a metre
    qint32 EnteringDistance = 0; // sb
    double ClearanceTime = 0;    // the yellow of a, s
    double ClearingTime = 0;     // (sa + Length(a)) / ClearingSpeed(a), s
    double EnteringTime = 0;     // sb / EnteringSpeed(b), s
    qint64 Milliseconds = 0;     // t rounded to 0.001 s (may be negative)
};

// The computed time of one ordered pair of groups and the direction of the point deciding it.
struct TComputedIntergreen
{
    int Ending = 0; // 1-based groups
    int Starting = 0;
    int Seconds = 0;
    TPointTime Deciding;
};

// t of one direction of a point; clearing and entering are stream indices of the point.
TPointTime PointTime(const TIntergreenGeometry &geometry, int point, bool reversed);
// Whole seconds from the rounded time: up to the next second, 0 below 0.
int IntergreenSeconds(qint64 milliseconds);

// The computed times of every pair with a point, by ending then starting group. Points naming
// an unknown stream are skipped (a stored geometry has none).
std::vector<TComputedIntergreen> ComputeIntergreen(const TIntergreenGeometry &geometry);

// The time the controller gets for a pair: base plus correction, empty when neither has a
// value or the sum is 255 or more (no conflict, as the check reads it). Groups 0-based; cells
// beyond a matrix's size are empty.
TNullableInt ControllerIntergreen(const TIntergreenMatrix &base,
                                  const TIntergreenMatrix &correction, int ending, int starting);

// How one computed pair compares with the matrix.
enum class TIntergreenVerdict { Enough, TooShort, Missing };
TIntergreenVerdict CompareIntergreen(int computed, const TNullableInt &matrix);

// One computed pair beside the controller's time.
struct TIntergreenComparison
{
    int Ending = 0; // 1-based groups
    int Starting = 0;
    int Computed = 0;
    TNullableInt Matrix;
    TIntergreenVerdict Verdict = TIntergreenVerdict::Enough;
};
// Every computed pair in its order, compared with base plus correction.
std::vector<TIntergreenComparison>
CompareWithMatrix(const std::vector<TComputedIntergreen> &computed, const TIntergreenMatrix &base,
                  const TIntergreenMatrix &correction);

// Raises the base matrix so that base plus correction reaches every computed time; never lowers
// a cell. Grows both matrices to groupCount first when they are smaller. Returns the number of
// cells raised.
int RaiseToComputed(TIntergreenMatrix &base, TIntergreenMatrix &correction,
                    const std::vector<TComputedIntergreen> &computed, int groupCount);
