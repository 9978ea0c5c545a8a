// The signal-safety check of a project's programs: no two conflicting groups green together in
// a phase, every transition of a phase-group program keeping the intergreen times, and no
// next-phase condition leading to a phase the program does not have. Reads
// the tables (rc, Grupy), the program list and the matrices; changes nothing.
#pragma once

#include "model/IntergreenMatrix.h"
#include "model/Programs.h"

#include <QByteArray>
#include <QString>

#include <vector>

struct TSafetyViolation
{
    enum TKind { PhaseConflict, Transition, ChoiceTarget };

    TKind Kind = PhaseConflict;
    int Program = 0; // 0-based position in the program list
    // PhaseConflict: Phase, the lower group First and the higher Second, both green in it.
    // Transition: from phase Phase to phase ToPhase, First ends, Second starts.
    // ChoiceTarget: condition Choice of phase Phase leads to ToPhase, outside 1..PhaseCount.
    int Phase = 0;
    int ToPhase = 0;
    int First = 0; // 1-based group numbers
    int Second = 0;
    int Required = 0; // the intergreen time of the matrix
    int Actual = 0;   // Transition: start minus end (may be negative)
    int Choice = 0;
    int PhaseCount = 0;
    // The required time is the one computed from the intersection's geometry (the matrix's is
    // smaller or missing); its line says so.
    bool FromGeometry = false;

    bool operator==(const TSafetyViolation &) const = default;
};

// Every violation, programs in list order; within a program the phase conflicts (by phase,
// lower, higher group), then the transitions (by current phase, destination, ending group,
// starting group), then the condition targets (by phase, condition).
//  - Phase conflict: in a phase of a group, phase-group or entry program, two member groups
//    (up to rc.IloscGrup) with a combined intergreen time below 255 in either direction; the
//    required time is the larger of the two directions below 255.
//  - Transition: in a phase-group or entry program, for every ordered pair of distinct phases,
//    a conflict of the transition diagram whose start comes less than its intergreen time after
//    the end. Groups green in both phases are left to the phase conflict of the destination.
//  - Condition target: in a group, phase-group or entry program, a condition the controller runs
//    (StrayChoices) whose target is not one of the program's phases.
std::vector<TSafetyViolation> CheckSignalSafety(const TProgramy &programs,
                                                const TIntergreenMatrix &base,
                                                const TIntergreenMatrix &correction);

// The lines the check prints, UTF-8, each ending in a line feed:
//   [p] NAZWA: faza f: G [g] + H [h]: zielone jednocześnie, wymagany R s
//   [p] NAZWA: przejście c -> d: E [e] -> S [s]: wymagany R s, jest A s
//   [p] NAZWA: faza f: warunek k: faza docelowa t poza zakresem 1..n
// A line whose required time comes from the geometry ends with " (z geometrii)".
// Program and group names are read from the list and the group table (a program without a
// name shows "-").
QByteArray FormatViolations(const std::vector<TSafetyViolation> &violations,
                            const TProgramy &programs);
// One of those lines as text, without the line feed.
QString ViolationText(const TSafetyViolation &violation, const TProgramy &programs);
