// Turns one transition of a phase-group program (current phase c to destination phase d) into
// a transition diagram: one stripe per signal group, of the class its type and its membership
// in the two phases call for, with the stored hold time TPG[d][g] of phase c, the transition
// duration from the controller settings (rc) and the conflicts of the intergreen matrix (base
// plus correction). The phase-group program editor shows the result; the safety check reads it.
//
// The builder writes nothing back into the program and moves no stripe to its optimum. Each
// hold time set raises the diagram's OnAfterMove, so an editor listening there stores what the
// diagram holds; connect it after building if that is not wanted.
#pragma once

#include "model/IntergreenMatrix.h"
#include "model/Programs.h"
#include "model/Tables.h"
#include "transitions/StripesDiagram.h"

#include <QString>

#include <array>
#include <vector>

class TTransitionBuilder
{
public:
    // Reads the group table (rc.IloscGrup groups of Grupy) and both matrices once: a builder
    // serves any number of transitions of the same project. Cells beyond a matrix's size count
    // as empty.
    TTransitionBuilder(const TIntergreenMatrix &base, const TIntergreenMatrix &correction);

    // Clears the diagram and fills it with the transition from phase c to phase d (1-based,
    // 1..MaxFaz), then runs UpdateGroups.
    void Build(TStripesDiagram &diagram, const TProgramFazowoGrupowy &program, int c, int d) const;

    int GroupCount() const { return fGroupCount; }
    // Base plus correction for groups ending and starting (0-based); empty: no conflict.
    TNullableInt Intergreen(int ending, int starting) const
    {
        return fIntergreen[size_t(ending * MaxGrup + starting)];
    }

    // The type whose stripe classes draw a group of this type: its own, or the vehicle's for
    // a type without classes of its own (tgrW, tgrNone).
    static quint8 DrawnType(quint8 groupType);
    // The transition duration of the stripe a group of this type gets (0 for a group green in
    // both phases or in neither), and for the vehicle groups with flashing green the flashing
    // part of it.
    static qint32 EvacuationTime(quint8 groupType, bool ending);
    static qint32 GreenBlinkTime(quint8 groupType, bool ending);

private:
    int fGroupCount = 0;
    std::vector<TNullableInt> fIntergreen;
    std::array<QString, MaxGrup> fNames;
    std::array<quint8, MaxGrup> fTypes{};
    // What a group green in both phases / in neither shows: the right / left signal of its
    // starting stripe.
    std::array<quint8, MaxGrup> fGreenSignal{};
    std::array<quint8, MaxGrup> fRedSignal{};
};
