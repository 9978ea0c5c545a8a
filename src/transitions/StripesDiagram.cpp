#include "transitions/StripesDiagram.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

int TStripesGeometry::SecondAt(int x) const
{
    // nearbyint rounds halves to even in the default rounding mode, as the diagram always did;
    // qRound would round them away from zero.
    return int(std::nearbyint(double(x - XZeroOffset) / double(SecondWidth)));
}

int TStripesGeometry::RowAt(int y) const
{
    // Floor, not truncation: a pixel row above the first stripe is no stripe.
    return int(std::floor(double(y - YZeroOffset) / double(SignalHeight + Gap)));
}

TStripesDiagram::TStripesDiagram() = default;

TStripesDiagram::~TStripesDiagram()
{
    OnAfterMove = nullptr;
    OnInvalidate = nullptr;
    OnStripesChanged = nullptr;
}

int TStripesDiagram::IndexOf(const TGroupStripe2 *stripe) const
{
    return stripe && stripe->fParent == this ? stripe->fIndex : -1;
}

TGroupStripe2 &TStripesDiagram::Add(std::unique_ptr<TGroupStripe2> stripe)
{
    TGroupStripe2 &added = *stripe;
    fGroups2.push_back(std::move(stripe));
    added.fParent = this;
    added.fIndex = int(fGroups2.size()) - 1;
    added.UpdateAvailableTime();
    StripesChanged();
    Invalidate();
    return added;
}

void TStripesDiagram::Clear()
{
    // Nothing may keep pointing at a stripe about to be freed, and nothing is computed on one.
    fGroupUnderMouse = nullptr;
    fResizedGroup = nullptr;
    if (fMoveState == msResizeGroup)
        fMoveState = msFree;
    fGroups2.clear();
    StripesChanged();
    Invalidate();
}

void TStripesDiagram::ClearCollisions()
{
    for (const auto &stripe : fGroups2)
        stripe->fCollisions.clear();
}

void TStripesDiagram::AddCollision(int a, int b, qint32 m)
{
    if (m >= 255 || a < 0 || b < 0 || a >= Count() || b >= Count())
        return;
    TGroupStripe2 &sa = *fGroups2[size_t(a)];
    TGroupStripe2 &sb = *fGroups2[size_t(b)];
    if (sa.IsStarting() == sb.IsStarting())
        return;
    if (!sa.CanConflict() || !sb.CanConflict())
        return;
    sb.fCollisions.push_back({&sa, m});
    sa.fCollisions.push_back({&sb, m});
}

qint32 TStripesDiagram::UpdateInterphaseTime()
{
    qint32 time = 0;
    for (const auto &stripe : fGroups2)
        if (stripe->IsStarting())
            time = std::max(time, stripe->GetInterGreenTime());
    fInterphaseTime = time;
    return time;
}

qint32 TStripesDiagram::UpdateMaxTime()
{
    qint32 time = 0;
    for (const auto &stripe : fGroups2)
        if (stripe->IsEnding())
            time = std::max(time, stripe->GetRedTime());
    fMaxTime = time;
    return time;
}

void TStripesDiagram::UpdateAvailableTimes()
{
    for (const auto &stripe : fGroups2)
        stripe->UpdateAvailableTime();
}

void TStripesDiagram::UpdateGroups()
{
    UpdateInterphaseTime();
    UpdateMaxTime();
    UpdateAvailableTimes();
    Invalidate();
}

void TStripesDiagram::RecalculateMinInterphaseTime()
{
    UpdateAvailableTimes();
    fMinInterphaseTime = fInterphaseTime;
}

void TStripesDiagram::MoveToLeft()
{
    for (const auto &stripe : fGroups2)
        if (stripe->IsEnding())
            stripe->SetHoldTime(0);
    for (const auto &stripe : fGroups2)
        if (stripe->IsStarting())
            stripe->SetToOptimum();
    Invalidate();
}

void TStripesDiagram::SetToOptimumStripes()
{
    MoveToLeft();
    // The ending stripes still see the interphase time from before the operation.
    for (const auto &stripe : fGroups2)
        if (stripe->IsEnding())
            stripe->SetToOptimum();
}

void TStripesDiagram::SetToOptimum2()
{
    SetToOptimumStripes();
    RecalculateMinInterphaseTime();
    UpdateMaxTime();
    UpdateInterphaseTime();
    UpdateAvailableTimes();
    Invalidate();
}

void TStripesDiagram::SetToOptimum()
{
    RecalculateMinInterphaseTime();
    Invalidate();
}

void TStripesDiagram::CorrectViolatedStarts()
{
    UpdateGroups();
    for (const auto &stripe : fGroups2)
        if (stripe->IsStarting() && stripe->AvailableTime() < 0)
            stripe->SetToOptimum();
    UpdateGroups();
}

void TStripesDiagram::ToggleSelectedSecond(int second)
{
    const auto it = std::find(fSelectedSeconds.begin(), fSelectedSeconds.end(), second);
    if (it == fSelectedSeconds.end())
        fSelectedSeconds.push_back(second);
    else
        fSelectedSeconds.erase(it);
    Invalidate();
}

void TStripesDiagram::SetLeftMargin(int seconds)
{
    fLeftMargin = seconds;
    Invalidate();
}

void TStripesDiagram::SetRightMargin(int seconds)
{
    fRightMargin = seconds;
    Invalidate();
}

int TStripesDiagram::EndIdx() const
{
    return std::max(fMaxTime, fInterphaseTime) + fRightMargin;
}

void TStripesDiagram::EndUpdate()
{
    fUpdating = false;
    Invalidate();
}

TGroupStripe2 *TStripesDiagram::GroupAtPos(int, int y, const TStripesGeometry &g) const
{
    const int row = g.RowAt(y);
    if (row < 0 || row >= Count())
        return nullptr;
    return fGroups2[size_t(row)].get();
}

Qt::CursorShape TStripesDiagram::moveFree(int x, int y, const TStripesGeometry &g)
{
    if (std::abs(x - g.ColumnOf(fInterphaseTime)) < 2) {
        fOverRightHandle = true;
        fCursor = Qt::SizeHorCursor;
        return fCursor;
    }
    fOverRightHandle = false;
    fCursor = Qt::ArrowCursor;
    if (TGroupStripe2 *stripe = GroupAtPos(x, y, g)) {
        if (fGroupUnderMouse)
            fGroupUnderMouse->SetIsHovered(false);
        stripe->SetIsHovered(true);
        fGroupUnderMouse = stripe;
        if (stripe->IsOverGrip(x, g.XZeroOffset, g.SecondWidth))
            fCursor = Qt::SplitHCursor;
    } else if (fGroupUnderMouse) {
        fGroupUnderMouse->SetIsHovered(false);
    }
    Invalidate();
    return fCursor;
}

void TStripesDiagram::dragGrip(int second)
{
    TGroupStripe2 *stripe = fResizedGroup;
    if (!stripe || second == stripe->GetHoldTime() || second < stripe->GetMinHoldTime() ||
        second > MaxStoredHoldTime)
        return;
    stripe->SetHoldTime(second);
    UpdateGroups();
}

void TStripesDiagram::dragLimitLine(int second)
{
    if (second == fInterphaseTime || second < fMinInterphaseTime)
        return;
    const qint64 d = qint64(second) - fInterphaseTime;
    for (const auto &stripe : fGroups2) {
        const qint64 moved = stripe->GetHoldTime() + d;
        if (moved < stripe->GetMinHoldTime())
            return;
        // The programs store hold times as bytes: a shift that would leave 0..255 is refused
        // as a whole rather than cut at the boundary.
        if (stripe->KeepsHoldTime() && (moved < 0 || moved > MaxStoredHoldTime))
            return;
    }
    fInterphaseTime = second;
    for (const auto &stripe : fGroups2)
        stripe->SetHoldTime(stripe->GetHoldTime() + qint32(d));
    UpdateGroups();
}

Qt::CursorShape TStripesDiagram::MouseMove(int x, int y, const TStripesGeometry &g)
{
    switch (fMoveState) {
    case msFree:
        return moveFree(x, y, g);
    case msResizeGroup:
        dragGrip(g.SecondAt(x));
        break;
    case msResizeCycle:
        dragLimitLine(g.SecondAt(x));
        break;
    }
    return fCursor;
}

Qt::CursorShape TStripesDiagram::MousePress(int x, int y, Qt::MouseButton button,
                                            const TStripesGeometry &g)
{
    if (button == Qt::RightButton)
        return fCursor;
    if (fOverRightHandle) {
        fMoveState = msResizeCycle;
    } else if (TGroupStripe2 *stripe = GroupAtPos(x, y, g);
               stripe && stripe->IsOverGrip(x, g.XZeroOffset, g.SecondWidth)) {
        fResizedGroup = stripe;
        fMoveState = msResizeGroup;
    }
    return fCursor;
}

Qt::CursorShape TStripesDiagram::MouseRelease(int x, int, Qt::MouseButton button,
                                              const TStripesGeometry &g)
{
    fMoveState = msFree;
    if (button == Qt::RightButton)
        ToggleSelectedSecond(g.SecondAt(x));
    // Whichever button dragged the grip, the drag ends here: a violated intergreen time must
    // not stay behind, and the editor must hear of the final hold time.
    if (fResizedGroup)
        finishGripDrag();
    return fCursor;
}

void TStripesDiagram::CancelDrag()
{
    fMoveState = msFree;
    if (fResizedGroup)
        finishGripDrag();
}

void TStripesDiagram::finishGripDrag()
{
    TGroupStripe2 *stripe = fResizedGroup;
    fResizedGroup = nullptr;
    if (stripe->AvailableTime() < 0) {
        stripe->SetToOptimum();
        UpdateGroups();
    }
    if (OnAfterMove)
        OnAfterMove(IndexOf(stripe));
}

void TStripesDiagram::StripeMoved(const TGroupStripe2 &stripe)
{
    if (OnAfterMove)
        OnAfterMove(IndexOf(&stripe));
}

void TStripesDiagram::StripesChanged()
{
    if (OnStripesChanged)
        OnStripesChanged();
}

void TStripesDiagram::Invalidate()
{
    if (!fUpdating && OnInvalidate)
        OnInvalidate();
}
