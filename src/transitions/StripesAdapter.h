// The renderer's view of a TStripesDiagram: which signal each stripe shows in each second.
#pragma once

#include "transitions/StripesDiagram.h"
#include "transitions/StripesRenderer.h"

#include <optional>

// One stripe of the diagram as the renderer reads it.
class TStripeAdapter : public TStripeBase
{
public:
    TStripeAdapter(const TGroupStripe2 &stripe, const TStripesDiagram &diagram, int maxTime)
        : fGroupStripe(stripe), fStripesControl(diagram), fMaxTime(maxTime)
    {}

    QString GetName() const override { return fGroupStripe.Name(); }
    // The left signal up to the transition signal, the transition signal for EvacuationTime
    // seconds, then the right signal; seconds before 0 and from the interphase time on are
    // outside the transition.
    TSignal SignalAt(int second) const override;

    const TGroupStripe2 &GroupStripe() const { return fGroupStripe; }
    int MaxTime() const { return fMaxTime; }

protected:
    // First second of the transition signal.
    int leftEnd() const;
    TSignalState stateAt(int second) const;

    const TGroupStripe2 &fGroupStripe;
    const TStripesDiagram &fStripesControl;
    int fMaxTime;
};

// The vehicle groups with flashing green: amber instead of red with amber before green, and
// flashing green then amber after it.
class TLithuaniaStripeAdapter : public TStripeAdapter
{
public:
    using TStripeAdapter::TStripeAdapter;
    TSignal SignalAt(int second) const override;
};

// All stripes of the diagram; StartIdx is minus the left margin, EndIdx set by the owner.
class TStripesAdapter : public TStripesBase
{
public:
    explicit TStripesAdapter(const TStripesDiagram &diagram) : fStripes(diagram) {}

    int GetStripesCount() const override { return fStripes.Count(); }
    const TStripeBase &GetStripe(int index) override;

private:
    const TStripesDiagram &fStripes;
    std::optional<TStripeAdapter> fStripeAdapter;
    std::optional<TLithuaniaStripeAdapter> fLithuaniaStripeAdapter;
};
