// The transition grid of a phase-group program's current phase: one row per signal group, the
// membership column "Należy do fazy" and one column per destination phase holding the second
// of the transition at which the group's green ends or begins (TPG[destination][group]). Edits
// go straight into the program; a refused value leaves it as it was.
#pragma once

#include "transitions/SafetyMarks.h"

#include <QAbstractTableModel>

class TIntergreenMatrix;
class TProgramFazowoGrupowy;

class TPhaseTransitionGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // Column 0 is the membership; column p (1..IleFaz) the transition to phase p.
    static constexpr int MembershipColumn = 0;

    TPhaseTransitionGridModel(TProgramFazowoGrupowy &program, const TIntergreenMatrix &base,
                              QObject *parent = nullptr);

    int CurrentPhase() const { return fCurrent; }
    // Shows the transitions of another phase (or the same one after the phases changed).
    void SetCurrentPhase(int phase);
    // The program's groups, phases or names changed: everything is read again.
    void Reload();
    // Marks the cells the safety check finds in the current phase, again after every change:
    // a transition cell that starts its group too early, a member in conflict with another
    // (the mark's colour, the reason as tool tip). Without a checker nothing is marked.
    void SetSafetyChecker(const TSafetyChecker *checker);
    const TPhaseSafetyMarks &Marks() const { return fMarks; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Transition cells take text (see PhaseGroupEditing::ParseByteCell); the membership cell
    // takes any value and toggles. False when refused.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

Q_SIGNALS:
    // The program was changed through the grid.
    void edited();
    // A group could not join the phase because of the base intergreen matrix.
    void membershipRefused(int group);

private:
    void refreshMarks();

    TProgramFazowoGrupowy &fProgram;
    const TIntergreenMatrix &fBase;
    int fCurrent = 1;
    int fGroups = 0;
    int fPhases = 0;
    const TSafetyChecker *fChecker = nullptr;
    TPhaseSafetyMarks fMarks;
};
