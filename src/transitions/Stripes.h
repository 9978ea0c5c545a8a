// The stripes of a transition diagram: one stripe per signal group, showing what the group's
// signal head shows second by second while the controller moves from one phase to the next.
// A stripe knows its one movable moment (the hold time: where its green ends or begins), its
// transition duration and its conflicts; the diagram (TStripesDiagram) owns the stripes and
// keeps the whole transition within the intergreen times.
//
// Two branches: TStartingGroupStripe (green begins at the hold time, the transition signal
// before it) and TEndingGroupStripe (green ends at the hold time, the transition signal after
// it). One concrete class per group type and branch, plus the two constant stripes for a group
// green in both phases (TAllGreenGroup) or in neither (TAllRedGroup).
#pragma once

#include "model/Tables.h"
#include "transitions/StripeSignal.h"

#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

class TStripesDiagram;

class TGroupStripe2;

// A conflict of a stripe: the other stripe (owned by the diagram) and the minimum intergreen
// time between the two. Always joins one starting and one ending stripe.
struct TGroupCollision
{
    TGroupStripe2 *Group = nullptr;
    qint32 MinTime = 0;
};

// Hold times are stored by the programs as bytes.
inline constexpr qint32 MaxStoredHoldTime = 255;

class TGroupStripe2
{
public:
    virtual ~TGroupStripe2() = default;
    TGroupStripe2(const TGroupStripe2 &) = delete;
    TGroupStripe2 &operator=(const TGroupStripe2 &) = delete;

    virtual bool IsStarting() const = 0;
    bool IsEnding() const { return !IsStarting(); }

    const QString &Name() const { return fName; }
    // Renaming changes the width of the names column: the diagram is told.
    void SetName(const QString &name);

    virtual qint32 GetHoldTime() const { return fHoldTime; }
    // Stores the value raised to MinHoldTime and lowered to 255, then reports the change
    // through the diagram's OnAfterMove (every change of a hold time, whatever causes it).
    virtual void SetHoldTime(qint32 value);
    qint32 HoldTime() const { return GetHoldTime(); }

    // The moment the conflicts are measured at: green start of a starting stripe, end of
    // green (or of the flashing green of pedestrians and bicycles) of an ending one.
    virtual qint32 GetInterGreenTime() const = 0;
    virtual qint32 GetGreenTime() const { return GetHoldTime(); }
    // Starting: first second of the transition signal. Ending: first red second.
    virtual qint32 GetRedTime() const = 0;
    virtual quint8 GetLeftSignal() const = 0;
    virtual quint8 GetRightSignal() const = 0;
    virtual quint8 GetEvacuationSignal() const = 0;
    // Latest start that still fits the transition; no rule of the diagram consults it.
    virtual qint32 GetMaxHoldTime() const;
    virtual qint32 GetMinHoldTime() const { return fEvacuationTime; }
    // Seconds the stripe could still move towards its optimum; negative: an intergreen time
    // is violated by that many seconds.
    virtual qint32 GetMinAvailableTime() const = 0;
    virtual void UpdateAvailableTime() = 0;
    // Move the green end/start so that the given moment falls where asked.
    virtual void SetGreenTime(qint32 value);
    virtual void SetInterGreenTime(qint32 value);
    virtual void SetToOptimum() = 0;
    // Whether pixel column x lies within 2 pixels of the hold time's column.
    virtual bool IsOverGrip(int x, int xZeroOffset, int secondWidth) const;

    qint32 InterGreenTime() const { return GetInterGreenTime(); }
    qint32 GreenTime() const { return GetGreenTime(); }
    qint32 RedTime() const { return GetRedTime(); }
    qint32 MinHoldTime() const { return GetMinHoldTime(); }
    qint32 MaxHoldTime() const { return GetMaxHoldTime(); }
    quint8 LeftSignal() const { return GetLeftSignal(); }
    quint8 RightSignal() const { return GetRightSignal(); }
    quint8 EvacuationSignal() const { return GetEvacuationSignal(); }

    // Transition duration: red with amber before green, or amber/flashing green after it.
    qint32 EvacuationTime() const { return fEvacuationTime; }
    void SetEvacuationTime(qint32 seconds) { fEvacuationTime = seconds; }

    qint32 AvailableTime() const { return fAvailableTime; }
    bool IsHovered() const { return fIsHovered; }
    bool Highlighted() const { return fHighlighted; }
    void SetIsHovered(bool value);

    const std::vector<TGroupCollision> &Collisions() const { return fCollisions; }
    // Room for n conflicts, when the caller knows how many may come.
    void ReserveCollisions(int n) { fCollisions.reserve(size_t(std::max(n, 0))); }

    TStripesDiagram *Parent() const { return fParent; }

    // False for a stripe whose hold time is fixed whatever is set (TAllRedGroup).
    virtual bool KeepsHoldTime() const { return true; }
    // False for a stripe that takes part in no conflict (TAllRedGroup).
    virtual bool CanConflict() const { return true; }
    // Whether the stripe shows one signal over the whole diagram (TAllGreenGroup,
    // TAllRedGroup).
    virtual bool IsConstant() const { return false; }

    // Position in the parent diagram (-1 without one).
    int Index() const { return fIndex; }

protected:
    TGroupStripe2() = default;

    TStripesDiagram *fParent = nullptr;
    QString fName;
    qint32 fHoldTime = 0;
    bool fIsHovered = false;
    std::vector<TGroupCollision> fCollisions;
    qint32 fAvailableTime = 0;
    bool fHighlighted = false;
    qint32 fEvacuationTime = 0;

private:
    friend class TStripesDiagram;
    int fIndex = -1;
};

// Green begins in the transition: red (or dark) first, the transition signal for
// EvacuationTime seconds before HoldTime, then the right signal.
class TStartingGroupStripe : public TGroupStripe2
{
public:
    bool IsStarting() const override { return true; }
    qint32 GetInterGreenTime() const override { return GetGreenTime(); }
    qint32 GetRedTime() const override { return GetHoldTime() - fEvacuationTime; }
    qint32 GetMinAvailableTime() const override;
    void UpdateAvailableTime() override;
    void SetToOptimum() override;

protected:
    // Smallest of InterGreenTime(self) - InterGreenTime(other) - MinTime over the conflicts.
    qint32 conflictSlack() const;
};

// Green ends in the transition: the left signal until HoldTime, the transition signal for
// EvacuationTime seconds, then the right signal.
class TEndingGroupStripe : public TGroupStripe2
{
public:
    bool IsStarting() const override { return false; }
    qint32 GetInterGreenTime() const override { return GetHoldTime(); }
    qint32 GetRedTime() const override { return GetHoldTime() + fEvacuationTime; }
    qint32 GetMinHoldTime() const override { return 0; }
    qint32 GetMinAvailableTime() const override;
    void UpdateAvailableTime() override;
    void SetToOptimum() override;
};

// The three signal codes of a concrete class.
template <typename Branch, quint8 Left, quint8 Transition, quint8 Right>
class TStripeOf : public Branch
{
public:
    quint8 GetLeftSignal() const override { return Left; }
    quint8 GetRightSignal() const override { return Right; }
    quint8 GetEvacuationSignal() const override { return Transition; }
};

// Pedestrians and bicycles: the intergreen time counts from the end of the flashing green.
template <quint8 Left, quint8 Transition, quint8 Right>
class TFlashEndingStripeOf : public TStripeOf<TEndingGroupStripe, Left, Transition, Right>
{
public:
    qint32 GetInterGreenTime() const override { return this->GetRedTime(); }
};

// Vehicle (also every type without a class of its own).
class TKStartingGroupStripe final : public TStripeOf<TStartingGroupStripe, 1, 3, 4>
{
};
class TKEndingGroupStripe final : public TStripeOf<TEndingGroupStripe, 4, 2, 1>
{
};
// Pedestrian.
class TPStartingGroup final : public TStripeOf<TStartingGroupStripe, 1, 0, 4>
{
};
class TPEndingGroup final : public TFlashEndingStripeOf<4, 12, 1>
{
};
// Bicycle.
class TRStartingGroup final : public TStripeOf<TStartingGroupStripe, 1, 0, 4>
{
};
class TREndingGroup final : public TFlashEndingStripeOf<4, 12, 1>
{
};
// Tram.
class TTStartingGroup final : public TStripeOf<TStartingGroupStripe, 1, 0, 4>
{
};
class TTEndingGroup final : public TStripeOf<TEndingGroupStripe, 4, 12, 1>
{
};
// Conditional arrow: dark when not green.
class TSStartingGroup final : public TStripeOf<TStartingGroupStripe, 0, 0, 4>
{
};
class TSEndingGroup final : public TStripeOf<TEndingGroupStripe, 4, 0, 0>
{
};
// Flashing green group: no transition signal.
class TGBStartingGroup final : public TStripeOf<TStartingGroupStripe, 1, 0, 12>
{
};
class TGBEndingGroup final : public TStripeOf<TEndingGroupStripe, 12, 0, 1>
{
};
// Flashing amber group.
class TZMStartingGroup final : public TStripeOf<TStartingGroupStripe, 1, 0, 10>
{
};
class TZMEndingGroup final : public TStripeOf<TEndingGroupStripe, 10, 2, 1>
{
};
// Vehicle with flashing green. Its red with amber is drawn as amber, and its transition after
// green is flashing green for GreenBlinkTime seconds, then amber (see TLithuaniaStripeAdapter).
class TK2StartingGroup final : public TStripeOf<TStartingGroupStripe, 1, 3, 4>
{
};
class TK2EndingGroup final : public TStripeOf<TEndingGroupStripe, 4, 12, 1>
{
public:
    qint32 GreenBlinkTime() const { return fYellowTime; }
    void SetGreenBlinkTime(qint32 seconds) { fYellowTime = seconds; }

private:
    qint32 fYellowTime = 0;
};
// Warning amber.
class TZOStartingGroup final : public TStripeOf<TStartingGroupStripe, 0, 0, 2>
{
};
class TZOEndingGroup final : public TStripeOf<TEndingGroupStripe, 2, 0, 0>
{
};

// Shared by the two constant stripes: one signal over the whole diagram, never dragged.
template <typename Branch>
class TConstantStripe : public Branch
{
public:
    explicit TConstantStripe(quint8 signal) : fSignal(signal) {}
    quint8 Signal() const { return fSignal; }
    quint8 GetLeftSignal() const override { return fSignal; }
    quint8 GetRightSignal() const override { return fSignal; }
    quint8 GetEvacuationSignal() const override { return fSignal; }
    qint32 GetMinHoldTime() const override { return std::numeric_limits<qint32>::min(); }
    qint32 GetMaxHoldTime() const override { return std::numeric_limits<qint32>::max(); }
    void UpdateAvailableTime() override { this->fAvailableTime = 0; }
    bool IsOverGrip(int, int, int) const override { return false; }
    bool IsConstant() const override { return true; }

private:
    quint8 fSignal;
};

// A group green in both phases. Counts as an ending stripe: the whole-diagram operations move
// its hold time like any ending group's.
class TAllGreenGroup final : public TConstantStripe<TEndingGroupStripe>
{
public:
    using TConstantStripe::TConstantStripe;
};

// A group green in neither phase. Takes part in no conflict; its hold time is always 0.
class TAllRedGroup final : public TConstantStripe<TStartingGroupStripe>
{
public:
    using TConstantStripe::TConstantStripe;
    qint32 GetHoldTime() const override { return 0; }
    bool KeepsHoldTime() const override { return false; }
    bool CanConflict() const override { return false; }
};

// The stripe of a group of the given type (TTypGrupy; a type without a class of its own gets
// the vehicle starting stripe) whose green ends (ending) or begins (!ending).
std::unique_ptr<TGroupStripe2> NewGroupStripe(quint8 groupType, bool ending);
