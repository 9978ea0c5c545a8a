// The state and rules of the transition diagram, without a window: the stripes (one per signal
// group, top to bottom), the interphase time (the limit line), the conflicts, the whole-diagram
// operations ("Optymalnie", "Do lewej") and the mouse rules as functions of pixels. The
// stripes control (TStripesControl) owns one and forwards its mouse events; the transition
// builder fills one; the safety check reads one. No fonts, no painting.
//
// Typical use (the phase-group program editor):
//   TTransitionBuilder builder(project.IntergreenMatrix(), project.IntergreenCorMatrix());
//   diagram.BeginUpdate();
//   builder.Build(diagram, program, c, d);  // stripes, holds, durations, conflicts
//   diagram.OnAfterMove = [&](int i) { /* store Stripe(i).HoldTime() into TPG[d][i + 1] */ };
//   diagram.CorrectViolatedStarts();        // a stored start may violate: corrected, stored
//   diagram.EndUpdate();
//   "Optymalnie": SetToOptimumStripes(); UpdateGroups();
//   "Do lewej":   MoveToLeft(); UpdateGroups();
#pragma once

#include "transitions/Stripes.h"

#include <QtGlobal>
#include <qnamespace.h>

#include <functional>
#include <memory>
#include <vector>

// Where the diagram lies in pixels: filled by the renderer when it lays the diagram out.
struct TStripesGeometry
{
    int XZeroOffset = 0; // pixel column of second 0
    int YZeroOffset = 0; // top of the first stripe row
    int SecondWidth = 8;
    int SignalHeight = 16;
    int Gap = 5;

    // The second under pixel column x: nearest, halves to even.
    int SecondAt(int x) const;
    // Pixel column of second s.
    int ColumnOf(int s) const { return s * SecondWidth + XZeroOffset; }
    // Stripe row under pixel row y (a row includes the gap below it); may be negative.
    int RowAt(int y) const;
};

enum TMoveState { msResizeCycle = 0, msResizeGroup = 1, msFree = 2 };

class TStripesDiagram
{
public:
    TStripesDiagram();
    ~TStripesDiagram();
    TStripesDiagram(const TStripesDiagram &) = delete;
    TStripesDiagram &operator=(const TStripesDiagram &) = delete;

    // --- The stripes (Groups2) ---
    int Count() const { return int(fGroups2.size()); }
    TGroupStripe2 &Stripe(int i) const { return *fGroups2.at(size_t(i)); }
    int IndexOf(const TGroupStripe2 *stripe) const;
    // Takes the stripe, makes the diagram its parent and computes its available time.
    TGroupStripe2 &Add(std::unique_ptr<TGroupStripe2> stripe);
    // Frees every stripe with its conflicts; forgets the hovered and the dragged stripe (a drag
    // in progress ends without OnAfterMove: its stripe is gone).
    void Clear();

    // --- Conflicts ---
    // Empties every stripe's conflict list.
    void ClearCollisions();
    // Records a conflict on both stripes (0-based indexes). Ignored when m >= 255, an index is
    // negative or not below Count, both are starting or both ending, or either is a
    // TAllRedGroup.
    void AddCollision(int a, int b, qint32 m);

    // --- Times ---
    qint32 InterphaseTime() const { return fInterphaseTime; }
    qint32 MaxTime() const { return fMaxTime; }
    qint32 MinInterphaseTime() const { return fMinInterphaseTime; }
    // The largest InterGreenTime of the starting stripes (0 if none is larger).
    qint32 UpdateInterphaseTime();
    // The largest RedTime of the ending stripes (0 if none is larger).
    qint32 UpdateMaxTime();
    void UpdateAvailableTimes();
    // UpdateInterphaseTime, UpdateMaxTime, UpdateAvailableTimes, invalidate.
    void UpdateGroups();
    // Available times, then the current interphase time becomes the limit line's minimum.
    void RecalculateMinInterphaseTime();

    // --- Whole-diagram operations ---
    // Every ending stripe to 0, then every starting stripe to its optimum ("Do lewej"; the
    // caller then runs UpdateGroups).
    void MoveToLeft();
    // MoveToLeft, then every ending stripe to its optimum ("Optymalnie"; the caller then runs
    // UpdateGroups).
    void SetToOptimumStripes();
    // SetToOptimumStripes followed by RecalculateMinInterphaseTime, UpdateMaxTime,
    // UpdateInterphaseTime, UpdateAvailableTimes.
    void SetToOptimum2();
    // RecalculateMinInterphaseTime and invalidate.
    void SetToOptimum();
    // UpdateGroups; every starting stripe with a negative available time to its optimum;
    // UpdateGroups. Opening a stored transition this way never shows a violated start.
    void CorrectViolatedStarts();

    // --- Seconds marked by right clicks ---
    const std::vector<int> &SelectedSeconds() const { return fSelectedSeconds; }
    void ToggleSelectedSecond(int second);

    // --- Margins: seconds shown before 0 and after the end ---
    int LeftMargin() const { return fLeftMargin; }
    int RightMargin() const { return fRightMargin; }
    void SetLeftMargin(int seconds);
    void SetRightMargin(int seconds);
    // Shown range: -LeftMargin .. max(MaxTime, InterphaseTime) + RightMargin.
    int StartIdx() const { return -fLeftMargin; }
    int EndIdx() const;

    // --- Updating: no invalidation between BeginUpdate and EndUpdate ---
    void BeginUpdate() { fUpdating = true; }
    void EndUpdate();
    bool Updating() const { return fUpdating; }

    // --- Mouse rules. Each takes the pixel position and the renderer's geometry and returns
    // the cursor to show. ---
    // nullptr when row y holds no stripe.
    TGroupStripe2 *GroupAtPos(int x, int y, const TStripesGeometry &g) const;
    Qt::CursorShape MouseMove(int x, int y, const TStripesGeometry &g);
    Qt::CursorShape MousePress(int x, int y, Qt::MouseButton button, const TStripesGeometry &g);
    Qt::CursorShape MouseRelease(int x, int y, Qt::MouseButton button, const TStripesGeometry &g);
    // A drag ends without a release (the window lost the focus or the mouse grab).
    void CancelDrag();

    TMoveState MoveState() const { return fMoveState; }
    bool OverRightHandle() const { return fOverRightHandle; }
    TGroupStripe2 *GroupUnderMouse() const { return fGroupUnderMouse; }
    TGroupStripe2 *ResizedGroup() const { return fResizedGroup; }
    Qt::CursorShape Cursor() const { return fCursor; }

    // Raised with the stripe's index by every hold-time change of a stripe in this diagram,
    // and once more when a grip drag ends.
    std::function<void(int index)> OnAfterMove;
    // The diagram needs repainting (times, hover, marks changed). Not raised while updating.
    std::function<void()> OnInvalidate;
    // Stripes were added, removed or renamed: the names column and the size may change.
    std::function<void()> OnStripesChanged;

    // For the stripes: raise OnAfterMove / OnStripesChanged.
    void StripeMoved(const TGroupStripe2 &stripe);
    void StripesChanged();
    void Invalidate();

private:
    // Ends a grip drag: a violated intergreen time is corrected, the move is reported.
    void finishGripDrag();
    Qt::CursorShape moveFree(int x, int y, const TStripesGeometry &g);
    void dragLimitLine(int second);
    void dragGrip(int second);

    std::vector<std::unique_ptr<TGroupStripe2>> fGroups2;
    qint32 fInterphaseTime = 0;
    qint32 fMaxTime = 0;
    qint32 fMinInterphaseTime = 0;
    TMoveState fMoveState = msFree;
    bool fOverRightHandle = false;
    TGroupStripe2 *fGroupUnderMouse = nullptr;
    TGroupStripe2 *fResizedGroup = nullptr;
    std::vector<int> fSelectedSeconds;
    bool fUpdating = false;
    int fLeftMargin = 2;
    int fRightMargin = 2;
    Qt::CursorShape fCursor = Qt::ArrowCursor;
};
