#include "editing/programs/PhaseGroupEditing.h"

#include "editing/programs/PhaseChoices.h"
#include "model/AnsiText.h"
#include "model/Helpers.h"
#include "model/Tables.h"
#include "transitions/StripesDiagram.h"
#include "transitions/TransitionBuilder.h"

#include <algorithm>
#include <functional>

namespace PhaseGroupEditing {

const std::array<TPhaseOption, 5> &PhaseOptions()
{
    static const std::array<TPhaseOption, 5> options = [] {
        std::array<TPhaseOption, 5> all;
        static_assert(std::size(PhaseGroupOptionLabels) == all.size());
        for (size_t i = 0; i < all.size(); ++i) {
            const TPhaseOptionLabel &o = PhaseGroupOptionLabels[i];
            all[i] = {QString::fromUtf8(o.Label), o.Mask, o.Mask == OpcjaFazyTylkoStart};
        }
        return all;
    }();
    return options;
}

bool AddPhase(TProgramFazowoGrupowy &program)
{
    if (program.IleFaz >= MaxFaz)
        return false;
    ++program.IleFaz;
    return true;
}

bool RemovePhase(TProgramFazowoGrupowy &program, int p)
{
    const int count = program.IleFaz;
    if (count < 3 || p < 1 || p > count)
        return false;
    for (int f = p; f < MaxFaz; ++f)
        program.Fazy[f] = program.Fazy[f + 1];
    program.Fazy[MaxFaz] = TFazyFaza{};
    for (int f = 1; f <= MaxFaz; ++f) {
        TFazyFaza &phase = program.Fazy[f];
        PhaseChoices::FollowPhaseRemoval(phase.Wybor, p);
        for (int t = p; t < MaxFaz; ++t)
            phase.TPG[t] = phase.TPG[t + 1];
        phase.TPG[MaxFaz].clear();
    }
    program.IleFaz = quint8(count - 1);
    return true;
}

int DestinationBeside(int current, int destination, int phaseCount)
{
    if (phaseCount < 2)
        return 0;
    if (destination < 1 || destination > phaseCount)
        destination = current == 1 ? 2 : 1;
    if (destination == current)
        destination = current == 1 ? 2 : current - 1;
    return destination;
}

TPhasePair AfterRemoval(TPhasePair before, int removed, int phaseCount)
{
    const auto follow = [removed](int phase) { return phase > removed ? phase - 1 : phase; };
    TPhasePair after;
    after.Current = std::clamp(follow(before.Current), 1, std::max(phaseCount, 1));
    after.Destination = before.Destination == removed ? 0 : follow(before.Destination);
    after.Destination = DestinationBeside(after.Current, after.Destination, phaseCount);
    return after;
}

namespace {

bool hasBaseTime(const TIntergreenMatrix &base, int ending, int starting)
{
    return ending < base.Size() && starting < base.Size() &&
           base.GetValue(ending, starting).HasValue();
}

} // namespace

bool MembershipConflict(const TFazyFaza &phase, int g, const TIntergreenMatrix &base)
{
    for (int m = 1; m <= MaxGrupPG; ++m)
        if (m != g && GetBit(phase.Grupy, m - 1) && hasBaseTime(base, g - 1, m - 1))
            return true;
    return false;
}

TMembership ToggleMember(TFazyFaza &phase, int g, const TIntergreenMatrix &base)
{
    if (g < 1 || g > MaxGrupPG)
        return TMembership::Refused;
    if (GetBit(phase.Grupy, g - 1)) {
        SetBit(phase.Grupy, g - 1, false);
        return TMembership::Removed;
    }
    if (MembershipConflict(phase, g, base))
        return TMembership::Refused;
    SetBit(phase.Grupy, g - 1, true);
    return TMembership::Added;
}

std::optional<quint8> ParseByteCell(const QString &text)
{
    if (text.isEmpty())
        return quint8(0);
    if (text.size() > 3)
        return std::nullopt;
    int value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    if (value > 255)
        return std::nullopt;
    return quint8(value);
}

quint8 StoredHoldTime(qint32 seconds)
{
    return quint8(std::clamp<qint32>(seconds, 0, MaxStoredHoldTime));
}

TTransitionKind TransitionKind(const TProgramFazowoGrupowy &program, int current, int column, int g)
{
    const bool inC = GetBit(program.Fazy[current].Grupy, g - 1);
    const bool inColumn = GetBit(program.Fazy[column].Grupy, g - 1);
    if (inC && !inColumn)
        return TTransitionKind::GreenEnds;
    if (!inC && inColumn)
        return TTransitionKind::GreenBegins;
    return TTransitionKind::None;
}

void SetStartDefaults(TProgramWE &program, const TIntergreenMatrix &base)
{
    program.SR = quint8(std::clamp(base.MaxValue(), 0, 255));
    program.SY = 5;
    program.SYB = 180;
}

QStringList NamedDetectors()
{
    QStringList names;
    for (int i = 1; i <= std::min<int>(rc.IloscDet, MaxDet); ++i)
        if (!Detektory[i].Nazwa.isEmpty())
            names << AnsiToText(Detektory[i].Nazwa);
    return names;
}

QStringList PhaseDetectors(const TFazyFaza &phase)
{
    QStringList names;
    for (int i = 1; i <= MaxDetFazy; ++i) {
        const int d = phase.Detektory[i];
        if (d >= 1 && d <= MaxDet)
            names << AnsiToText(Detektory[d].Nazwa);
    }
    return names;
}

bool SetPhaseDetectors(TFazyFaza &phase, const QStringList &names)
{
    if (names.size() > MaxDetFazy)
        return false;
    phase.Detektory.clear();
    int n = 0;
    for (const QString &name : names) {
        const TAnsiString wanted = TextToAnsi(name);
        for (int i = 1; i <= std::min<int>(rc.IloscDet, MaxDet); ++i)
            if (Detektory[i].Nazwa == wanted) {
                phase.Detektory[++n] = quint8(i);
                break;
            }
    }
    phase.IleDet = quint8(n);
    return true;
}

int ConditionRows(const TWybory &choices, int phaseCount)
{
    return std::max(PhaseChoices::EditableRows(choices, phaseCount), PhaseChoices::Count(choices));
}

void SetConditionTarget(TWybory &choices, int row, int target)
{
    if (row < 1 || row > MaxWybor)
        return;
    if (target <= 0)
        PhaseChoices::Remove(choices, row);
    else
        choices[row].Faza = quint8(std::min(target, MaxFaz));
}

void SetConditionText(TWybory &choices, int row, const TAnsiString &text)
{
    if (row < 1 || row > MaxWybor)
        return;
    if (text.isEmpty())
        PhaseChoices::Remove(choices, row);
    else
        choices[row].Warunek = text;
}

void ResetStrayTargets(TProgramFazowoGrupowy &program)
{
    const int phases = std::min<int>(program.IleFaz, MaxFaz);
    for (int f = 1; f <= phases; ++f)
        PhaseChoices::ResetStrayTargets(program.Fazy[f].Wybor, program.IleFaz);
}

bool MoveCondition(TWybory &choices, int from, int to, int phaseCount)
{
    const int movable = std::min({PhaseChoices::Count(choices), phaseCount, MaxWybor});
    if (from < 1 || to < 1 || from > movable || to > movable || from == to)
        return false;
    const TWybor moved = choices[from];
    const int step = from < to ? 1 : -1;
    for (int i = from; i != to; i += step)
        choices[i] = choices[i + step];
    choices[to] = moved;
    return true;
}

bool StoreHoldTime(const TStripesDiagram &diagram, TProgramFazowoGrupowy &program, int c, int d,
                   int index)
{
    if (index < 0 || index >= diagram.Count() || index >= MaxGrupPG)
        return false;
    const TGroupStripe2 &stripe = diagram.Stripe(index);
    // A group red in both phases shows no time of its own: the stored one stays.
    if (!stripe.KeepsHoldTime())
        return false;
    quint8 &stored = program.Fazy[c].TPG[d][index + 1];
    const quint8 value = StoredHoldTime(stripe.HoldTime());
    if (stored == value)
        return false;
    stored = value;
    return true;
}

void OpenTransition(TStripesDiagram &diagram, const TTransitionBuilder &builder,
                    TProgramFazowoGrupowy &program, int c, int d)
{
    std::function<void(int)> listener = std::move(diagram.OnAfterMove);
    // Built before storing: setting the stored times must not write them back.
    diagram.OnAfterMove = nullptr;
    builder.Build(diagram, program, c, d);
    diagram.OnAfterMove = [&diagram, &program, c, d](int i) {
        StoreHoldTime(diagram, program, c, d, i);
    };
    diagram.CorrectViolatedStarts();
    diagram.OnAfterMove = std::move(listener);
}

} // namespace PhaseGroupEditing
