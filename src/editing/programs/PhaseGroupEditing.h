// The editing rules of a phase-group program (and of the entry program, which is one), without a
// window: adding and removing phases with everything that refers to phases by number, the
// membership rule of the intergreen matrix, the transition cells, the next-phase conditions, the
// detectors of a phase and the transition diagram written back into the program. The editor
// frame (TProgFazFrame) only shows what these give and calls them.
#pragma once

#include "model/IntergreenMatrix.h"
#include "model/Programs.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class TStripesDiagram;
class TTransitionBuilder;

namespace PhaseGroupEditing {

inline const QString TooManyPhases = QStringLiteral("Maksymalna ilość faz to 32");
inline const QString TooManyDetectors = QStringLiteral("Można wybrać maksymalnie 32 detektory");
inline const QString ByteRangeText = QStringLiteral("Wartość powinna być z przedziału od 0 do 255");

// One option check box of a phase and the bit of Opcje it owns. The masks count bits the way
// SetBit does, most significant first: the first box owns 0x80.
struct TPhaseOption
{
    QString Label;
    quint32 Mask;
    bool EntryOnly; // shown for the entry program only
};
const std::array<TPhaseOption, 5> &PhaseOptions();

// --- Phases ---
// Appends a phase; false (nothing changed) when the program already has MaxFaz.
bool AddPhase(TProgramFazowoGrupowy &program);
// Removes phase p (1-based): later phases move down, the last place is cleared; in every phase
// the conditions and the transition tables follow the new numbers. False (nothing changed) when
// the program would keep fewer than 2 phases or p is not one of its phases.
bool RemovePhase(TProgramFazowoGrupowy &program, int p);

// The phases an editor shows: the current one and the destination of its diagram.
struct TPhasePair
{
    int Current = 1;
    int Destination = 2;
    bool operator==(const TPhasePair &) const = default;
};
// A destination that falls on the current phase moves to the phase before it (to 2 when the
// current phase is 1); 0 when the program has one phase only.
int DestinationBeside(int current, int destination, int phaseCount);
// Where the editor stands after removing phase `removed` (the program now has phaseCount
// phases): the current phase stays in place unless it was the last one; the destination stays
// with the phase it showed.
TPhasePair AfterRemoval(TPhasePair before, int removed, int phaseCount);

// --- Membership ---
// Whether group g (1-based) may not join the phase: the base matrix (the correction does not
// count) holds a time for g ending before a member of the phase starts. Groups beyond the
// matrix have no conflict.
bool MembershipConflict(const TFazyFaza &phase, int g, const TIntergreenMatrix &base);
enum class TMembership { Added, Removed, Refused };
// A member leaves; a group without a conflict joins; otherwise nothing changes.
TMembership ToggleMember(TFazyFaza &phase, int g, const TIntergreenMatrix &base);

// --- Byte cells (transition times, period times) ---
// The value typed into a byte cell: empty counts as 0; anything but up to three digits of at
// most 255 is refused.
std::optional<quint8> ParseByteCell(const QString &text);
// A time the diagram holds, as the program stores it.
quint8 StoredHoldTime(qint32 seconds);

// What the transition cell (column phase, group g) of the current phase means for g.
enum class TTransitionKind { None, GreenEnds, GreenBegins };
TTransitionKind TransitionKind(const TProgramFazowoGrupowy &program, int current, int column,
                               int g);
inline const QColor GreenEndsColour{170, 255, 170};
inline const QColor GreenBeginsColour{255, 212, 212};

// --- Entry program start sequence ---
// "Ustaw wartości domyślne": red the largest intergreen time (as a byte), amber 5, flashing
// amber 180.
void SetStartDefaults(TProgramWE &program, const TIntergreenMatrix &base);

// --- Detectors of a phase ---
// Names of the named own detectors, in table order.
QStringList NamedDetectors();
// Names of the phase's detectors (the non-zero entries, in order).
QStringList PhaseDetectors(const TFazyFaza &phase);
// Replaces the phase's detectors by the named ones; false (nothing changed) for more than
// MaxDetFazy. Names no detector has are skipped.
bool SetPhaseDetectors(TFazyFaza &phase, const QStringList &names);

// --- Next-phase conditions ---
// Rows a conditions grid shows: the editable ones (never beyond the phase count) and, greyed,
// conditions a file holds beyond the phase count, which the controller never runs.
int ConditionRows(const TWybory &choices, int phaseCount);
inline bool ConditionRuns(int row, int phaseCount)
{
    return row <= phaseCount;
}
// Target 0 (the empty choice) removes the row's condition; later ones move up.
void SetConditionTarget(TWybory &choices, int row, int target);
// An empty text removes the row's condition; later ones move up.
void SetConditionText(TWybory &choices, int row, const TAnsiString &text);

// What the editor stores: in every phase, a target beyond the phase count (shown as an empty
// cell) becomes 0, as the group program editor keeps it.
void ResetStrayTargets(TProgramFazowoGrupowy &program);

// Moves the condition of row `from` to row `to` (1-based), the rows between shifting by one.
// Only stored conditions the controller runs move; false (nothing changed) otherwise.
bool MoveCondition(TWybory &choices, int from, int to, int phaseCount);

// --- Transition diagram ---
// Stores the hold time of the diagram's stripe `index` into TPG[d][index + 1] of phase c, as a
// byte; a group red in both phases keeps its stored time. True when the stored value changed.
bool StoreHoldTime(const TStripesDiagram &diagram, TProgramFazowoGrupowy &program, int c, int d,
                   int index);
// Builds the transition from phase c to d into the diagram. A start found violating an
// intergreen time is corrected at once and the correction is stored in the program. The
// diagram's OnAfterMove is not called while opening and is left as it was, for the editor to
// store (StoreHoldTime) and mark every later move.
void OpenTransition(TStripesDiagram &diagram, const TTransitionBuilder &builder,
                    TProgramFazowoGrupowy &program, int c, int d);

} // namespace PhaseGroupEditing
