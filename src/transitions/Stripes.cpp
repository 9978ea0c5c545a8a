#include "transitions/Stripes.h"

#include "transitions/StripesDiagram.h"

#include <algorithm>
#include <limits>

void TGroupStripe2::SetName(const QString &name)
{
    if (fName == name)
        return;
    fName = name;
    if (fParent)
        fParent->StripesChanged();
}

void TGroupStripe2::SetHoldTime(qint32 value)
{
    fHoldTime = std::min(std::max(value, GetMinHoldTime()), MaxStoredHoldTime);
    if (fParent)
        fParent->StripeMoved(*this);
}

qint32 TGroupStripe2::GetMaxHoldTime() const
{
    return (fParent ? fParent->InterphaseTime() : 0) - fEvacuationTime;
}

void TGroupStripe2::SetGreenTime(qint32 value)
{
    SetHoldTime(GetHoldTime() + value - GetGreenTime());
}

void TGroupStripe2::SetInterGreenTime(qint32 value)
{
    SetHoldTime(GetHoldTime() + value - GetInterGreenTime());
}

void TGroupStripe2::SetIsHovered(bool value)
{
    fIsHovered = value;
    fHighlighted = value;
}

bool TGroupStripe2::IsOverGrip(int x, int xZeroOffset, int secondWidth) const
{
    const int column = GetHoldTime() * secondWidth + xZeroOffset;
    return x >= column - 2 && x <= column + 2;
}

// --- Starting branch ---

qint32 TStartingGroupStripe::conflictSlack() const
{
    qint32 slack = std::numeric_limits<qint32>::max();
    for (const TGroupCollision &c : fCollisions)
        slack = std::min(slack, GetInterGreenTime() - c.Group->GetInterGreenTime() - c.MinTime);
    return slack;
}

qint32 TStartingGroupStripe::GetMinAvailableTime() const
{
    if (!fParent)
        return 0;
    if (fCollisions.empty())
        return GetHoldTime();
    return conflictSlack();
}

void TStartingGroupStripe::UpdateAvailableTime()
{
    fAvailableTime = fCollisions.empty() ? GetHoldTime() - GetMinHoldTime() : conflictSlack();
}

void TStartingGroupStripe::SetToOptimum()
{
    SetHoldTime(GetHoldTime() - GetMinAvailableTime());
}

// --- Ending branch ---

qint32 TEndingGroupStripe::GetMinAvailableTime() const
{
    if (!fParent)
        return 0;
    if (fCollisions.empty())
        return std::max(fParent->InterphaseTime(), fParent->MaxTime()) - GetHoldTime() -
               fEvacuationTime;
    qint32 slack = fParent->InterphaseTime();
    for (const TGroupCollision &c : fCollisions)
        slack = std::min(slack, c.Group->GetInterGreenTime() - GetInterGreenTime() - c.MinTime);
    return slack;
}

void TEndingGroupStripe::UpdateAvailableTime()
{
    fAvailableTime = GetMinAvailableTime();
}

void TEndingGroupStripe::SetToOptimum()
{
    SetHoldTime(GetHoldTime() + GetMinAvailableTime());
    if (GetHoldTime() < 0)
        SetHoldTime(0);
}

// --- Factory ---

namespace {

template <typename Starting, typename Ending>
std::unique_ptr<TGroupStripe2> either(bool ending)
{
    if (ending)
        return std::make_unique<Ending>();
    return std::make_unique<Starting>();
}

} // namespace

std::unique_ptr<TGroupStripe2> NewGroupStripe(quint8 groupType, bool ending)
{
    switch (groupType) {
    case tgrK:
        return either<TKStartingGroupStripe, TKEndingGroupStripe>(ending);
    case tgrP:
        return either<TPStartingGroup, TPEndingGroup>(ending);
    case tgrT:
        return either<TTStartingGroup, TTEndingGroup>(ending);
    case tgrS:
        return either<TSStartingGroup, TSEndingGroup>(ending);
    case tgrR:
        return either<TRStartingGroup, TREndingGroup>(ending);
    case tgrGB:
        return either<TGBStartingGroup, TGBEndingGroup>(ending);
    case tgrYB:
        return either<TZMStartingGroup, TZMEndingGroup>(ending);
    case tgrK2:
        return either<TK2StartingGroup, TK2EndingGroup>(ending);
    case tgrZO:
        return either<TZOStartingGroup, TZOEndingGroup>(ending);
    default:
        return std::make_unique<TKStartingGroupStripe>();
    }
}
