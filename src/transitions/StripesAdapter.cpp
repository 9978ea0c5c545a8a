#include "transitions/StripesAdapter.h"

int TStripeAdapter::leftEnd() const
{
    return fGroupStripe.IsStarting() ? fGroupStripe.GetRedTime() : fGroupStripe.GetGreenTime();
}

TSignalState TStripeAdapter::stateAt(int second) const
{
    return second < 0 || second >= fStripesControl.InterphaseTime() ? ssOutside : ssInside;
}

TSignal TStripeAdapter::SignalAt(int second) const
{
    const int end = leftEnd();
    quint8 color;
    if (second < end)
        color = fGroupStripe.GetLeftSignal();
    else if (second < end + fGroupStripe.EvacuationTime())
        color = fGroupStripe.GetEvacuationSignal();
    else
        color = fGroupStripe.GetRightSignal();
    return {color, stateAt(second)};
}

TSignal TLithuaniaStripeAdapter::SignalAt(int second) const
{
    const int end = leftEnd();
    const int evacuation = fGroupStripe.EvacuationTime();
    if (second >= end && second < end + evacuation) {
        quint8 color = SignalAmber;
        if (const auto *ending = dynamic_cast<const TK2EndingGroup *>(&fGroupStripe);
            ending && second < end + ending->GreenBlinkTime())
            color = SignalFlashingGreen;
        return {color, stateAt(second)};
    }
    return TStripeAdapter::SignalAt(second);
}

const TStripeBase &TStripesAdapter::GetStripe(int index)
{
    const TGroupStripe2 &stripe = fStripes.Stripe(index);
    TStripeAdapter *adapter;
    if (dynamic_cast<const TK2StartingGroup *>(&stripe) ||
        dynamic_cast<const TK2EndingGroup *>(&stripe))
        adapter = &fLithuaniaStripeAdapter.emplace(stripe, fStripes, EndIdx());
    else
        adapter = &fStripeAdapter.emplace(stripe, fStripes, EndIdx());
    adapter->AvailableTime = stripe.AvailableTime();
    adapter->IsSelected = stripe.Highlighted();
    return *adapter;
}
