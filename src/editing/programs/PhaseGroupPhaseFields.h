// The fields of a phase-group program's phase as its editor shows them: which program field each
// text, check box, period cell and start-sequence box edits, with its label, and the texts of
// the phase tabs and the conditions' target cells. The editor's pages only lay these out.
#pragma once

#include "model/AnsiText.h"
#include "model/Programs.h"

#include <QString>
#include <QStringList>

#include <array>

namespace PhaseGroupEditing {

// The condition texts beside the phase's description, in the order shown.
struct TPhaseText
{
    QString Label;
    TAnsiString TFazyFaza::*Field;
};
const std::array<TPhaseText, 3> &PhaseTexts();

// The entry program's start sequence: red, amber, flashing amber, in seconds.
struct TStartTime
{
    QString Label;
    quint8 TProgramWE::*Field;
};
const std::array<TStartTime, 3> &StartTimes();

// Sets or clears the bits of mask in the phase's options.
void SetPhaseOption(TFazyFaza &phase, quint32 mask, bool on);

// Headers of the period times: the minimum time, then periods 1..5.
const QStringList &PeriodHeaders();
// Stores the time of period column (0 the minimum time); true when the stored value changed.
bool SetPeriod(TFazyFaza &phase, int column, quint8 seconds);

// The tab of phase f (1-based): "[f]", followed by the description when there is one.
QString PhaseTabText(const TProgramFazowoGrupowy &program, int f);

// The "Faza" cell of condition row (1-based): the target phase, empty when there is none or it
// lies beyond the program's phases.
QString ConditionTargetText(const TWybory &choices, int row, int phaseCount);
// The target a "Faza" cell's text chooses; 0 for the empty choice.
int ConditionTarget(const QString &text);

} // namespace PhaseGroupEditing
