#include "transitions/TransitionBuilder.h"

#include "model/AnsiText.h"
#include "model/Helpers.h"

#include <algorithm>

namespace {

TNullableInt cellOf(const TIntergreenMatrix &m, int ending, int starting)
{
    if (ending >= m.Size() || starting >= m.Size())
        return {};
    return m.GetValue(ending, starting);
}

} // namespace

TTransitionBuilder::TTransitionBuilder(const TIntergreenMatrix &base,
                                       const TIntergreenMatrix &correction)
    : fGroupCount(std::min<int>(rc.IloscGrup, MaxGrup)), fIntergreen(size_t(MaxGrup * MaxGrup))
{
    for (int g = 1; g <= fGroupCount; ++g) {
        fNames[size_t(g - 1)] = AnsiToText(Grupy[g].Nazwa);
        fTypes[size_t(g - 1)] = DrawnType(Grupy[g].Typ);
        const std::unique_ptr<TGroupStripe2> starting =
            NewGroupStripe(fTypes[size_t(g - 1)], false);
        fGreenSignal[size_t(g - 1)] = starting->GetRightSignal();
        fRedSignal[size_t(g - 1)] = starting->GetLeftSignal();
    }
    for (int e = 0; e < fGroupCount; ++e)
        for (int s = 0; s < fGroupCount; ++s)
            fIntergreen[size_t(e * MaxGrup + s)] =
                AddNullables(cellOf(base, e, s), cellOf(correction, e, s));
}

quint8 TTransitionBuilder::DrawnType(quint8 groupType)
{
    switch (groupType) {
    case tgrK:
    case tgrP:
    case tgrT:
    case tgrS:
    case tgrR:
    case tgrGB:
    case tgrYB:
    case tgrK2:
    case tgrZO:
        return groupType;
    default:
        // A virtual or untyped group ends and begins like a vehicle group. Drawing its end as a
        // start would let the optimum move its green end as if it were a green start.
        return tgrK;
    }
}

qint32 TTransitionBuilder::EvacuationTime(quint8 groupType, bool ending)
{
    switch (groupType) {
    case tgrK:
        return ending ? rc.TYKolowa : rc.TRYKolowa;
    case tgrP:
        return ending ? rc.TGBPiesza : 0;
    case tgrR:
        return ending ? rc.TGBRower : 0;
    case tgrT:
        return ending ? rc.TGBTramwaj : 0;
    case tgrK2:
        return ending ? rc.TGBKolowa2 + rc.TYKolowa2 : rc.TRYKolowa2;
    case tgrYB:
        return ending ? rc.TYZoltaMig : 0;
    case tgrS:
    case tgrGB:
    case tgrZO:
        return 0;
    default:
        // Every other type is drawn with the vehicle's stripes (see DrawnType).
        return EvacuationTime(tgrK, ending);
    }
}

qint32 TTransitionBuilder::GreenBlinkTime(quint8 groupType, bool ending)
{
    return groupType == tgrK2 && ending ? rc.TGBKolowa2 : 0;
}

void TTransitionBuilder::Build(TStripesDiagram &diagram, const TProgramFazowoGrupowy &program,
                               int c, int d) const
{
    const TFazyFaza &current = program.Fazy[c];
    const TFazyFaza &destination = program.Fazy[d];
    diagram.Clear();
    for (int g = 1; g <= fGroupCount; ++g) {
        const bool inC = GetBit(current.Grupy, g - 1);
        const bool inD = GetBit(destination.Grupy, g - 1);
        const quint8 type = fTypes[size_t(g - 1)];
        const bool constant = inC == inD;
        const bool ending = inC && !inD;
        std::unique_ptr<TGroupStripe2> stripe;
        if (inC && inD)
            stripe = std::make_unique<TAllGreenGroup>(fGreenSignal[size_t(g - 1)]);
        else if (!inC && !inD)
            stripe = std::make_unique<TAllRedGroup>(fRedSignal[size_t(g - 1)]);
        else
            stripe = NewGroupStripe(type, ending);
        TGroupStripe2 &added = diagram.Add(std::move(stripe));
        added.SetName(fNames[size_t(g - 1)]);
        // Set while the duration is still 0: a stored time below the duration is kept as it
        // is, for the caller to see (and correct) rather than silently raised.
        added.SetHoldTime(current.TPG[d][g]);
        if (!constant) {
            added.SetEvacuationTime(EvacuationTime(type, ending));
            if (type == tgrK2 && ending)
                static_cast<TK2EndingGroup &>(added).SetGreenBlinkTime(GreenBlinkTime(type, true));
        }
    }

    diagram.ClearCollisions();
    // Only a starting and an ending stripe can conflict (AddCollision would refuse the other
    // pairs): sort them once instead of asking each pair.
    const int n = diagram.Count();
    std::array<signed char, MaxGrup> branch{}; // 1 starting, -1 ending, 0 no conflicts
    int starting = 0, ending = 0;
    for (int i = 0; i < n; ++i) {
        const TGroupStripe2 &s = diagram.Stripe(i);
        branch[size_t(i)] = !s.CanConflict() ? 0 : s.IsStarting() ? 1 : -1;
        starting += branch[size_t(i)] > 0;
        ending += branch[size_t(i)] < 0;
    }
    for (int i = 0; i < n; ++i)
        if (branch[size_t(i)] != 0)
            diagram.Stripe(i).ReserveCollisions(branch[size_t(i)] > 0 ? ending : starting);
    for (int i = 0; i < n; ++i) {
        const int bi = branch[size_t(i)];
        if (bi == 0)
            continue;
        for (int j = i + 1; j < n; ++j) {
            if (branch[size_t(j)] != -bi)
                continue;
            const TNullableInt time = bi > 0 ? Intergreen(j, i) : Intergreen(i, j);
            if (time.HasValue())
                diagram.AddCollision(i, j, time.ValueOr(0));
        }
    }
    diagram.UpdateGroups();
}
