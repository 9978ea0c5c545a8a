// What the editors mark while a plan is edited, from the safety check itself: for one phase of
// a program, its members that conflict (the phase's tab and the membership cells) and the
// transitions from it that start a group too early (the grid's cells: the destination's column,
// the starting group's row; the diagram's pairs), with the texts of their tool tips.
#pragma once

#include "transitions/SafetyCheck.h"

#include <QColor>
#include <QIcon>
#include <QString>

#include <utility>
#include <vector>

// The colour of every mark: unlike any colour the grids and diagrams use for their own cells.
inline const QColor SafetyMarkColour{255, 150, 40};

class TPhaseSafetyMarks
{
public:
    TPhaseSafetyMarks() = default;
    // A phase of a group program: its members' conflicts only.
    TPhaseSafetyMarks(const TSafetyChecker &checker, int phase, const TGroupBits &members);
    // A phase of a phase-group or entry program: its members' conflicts and the transitions
    // from it to every other phase.
    TPhaseSafetyMarks(const TSafetyChecker &checker, const TProgramFazowoGrupowy &program,
                      int phase);

    bool Empty() const { return fConflicts.empty() && fTransitions.empty(); }
    // Conflicting groups green together in the phase.
    bool PhaseMarked() const { return !fConflicts.empty(); }
    // "Grupy kolizyjne zielone jednocześnie:" and one line per pair; empty when not marked.
    QString PhaseToolTip() const;
    // A member in conflict with another member (1-based group).
    bool MemberMarked(int group) const;
    // One line per conflict: "koliduje z K2 [2], wymagany R s".
    QString MemberToolTip(int group) const;
    // The transition to destination starts group too early after an ending group.
    bool CellMarked(int destination, int group) const;
    // "wymagany R s, jest A s"; with several ending groups, one line each, naming it.
    QString CellToolTip(int destination, int group) const;

    const std::vector<TSafetyViolation> &Conflicts() const { return fConflicts; }
    const std::vector<TSafetyViolation> &Transitions() const { return fTransitions; }

private:
    std::vector<TSafetyViolation> fConflicts;
    std::vector<TSafetyViolation> fTransitions;
};

// The pairs of a transition's diagram to mark: 0-based stripe indexes of the ending and the
// starting group of each finding.
std::vector<std::pair<int, int>> MarkedPairs(const std::vector<TSafetyViolation> &transition);

// A small square of the mark's colour, for tabs (needs a GUI application).
QIcon SafetyMarkIcon();

// "K1 [1]": a group as the marks name it.
QString GroupLabel(int group);
