// The working-copy logic of the group program editor: the twelve periods a group runs through
// by its type, adding and removing phases, the next-phase choices as the grid edits them, the
// option bits and the coupled detectors. The editor window only shows these and calls them.
#pragma once

#include "model/Programs.h"
#include "model/Tables.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

class QPainter;
class QRect;
class TIntergreenMatrix;

// Background of a period's label cell. Periods with the codes 6, 17 and 34 are painted by their
// code instead (PaintPeriodLabel).
enum class TPeriodColour { White, Red, Grey, Green, Yellow, Teal };

// How one period of a group of a given type is shown and what the editor stores for it.
struct TPeriodLook
{
    bool Set = false;    // the type sets this period up; false leaves it as stored
    bool Hidden = false; // the period does not exist for the type: T and K are stored as 0
    QString Label;
    TPeriodColour Colour = TPeriodColour::White;
    quint8 K = 0;                   // the colour code stored
    quint8 TRC::*Default = nullptr; // the controller field copied into a time of 0
};

using TPeriodStructure = std::array<TPeriodLook, MaxOkresow>; // [0] is period 1

// Colour codes of the periods.
inline constexpr quint8 KolorCiemny = 0;
inline constexpr quint8 KolorZielony = 1;
inline constexpr quint8 KolorZolty = 2;
inline constexpr quint8 KolorCzerwony = 4;
inline constexpr quint8 KolorCzerwonyZolty = 6;
inline constexpr quint8 KolorZielonyMig = 17;
inline constexpr quint8 KolorZoltyMig = 34;
inline constexpr quint8 KolorWirtualny = 128; // + the period number

// The periods of a group of type typ (TTypGrupy); a type without a structure sets nothing up.
TPeriodStructure PeriodStructure(int typ);

// Applies the structure of typ to a group's periods: codes stored, hidden periods zeroed, a
// time of 0 filled from the controller default. A non-zero time stays.
void ApplyPeriodStructure(TGrupaPG &group, int typ, const TRC &controller);

// Paints a period's label cell: its colour, or the pattern of codes 34, 6 and 17.
void PaintPeriodLabel(QPainter &painter, const QRect &cell, const TPeriodLook &look);

// A period time typed in its cell: empty (or not a number) is 0, the rest is kept in 0..255.
quint8 PeriodTimeFromText(const QString &text);

namespace GroupProgramEditing {

// Appends a cleared phase; false (nothing changed) when the program has the most phases.
bool AddPhase(TProgramGrupowy &program);

// Removes phase f (1-based): the later phases move down, choices leading to f disappear and
// choices leading past it follow their phase. Nothing for a phase the program does not have.
void RemovePhase(TProgramGrupowy &program, int f);

// One row of the next-phase grid.
struct TChoiceRow
{
    QString Warunek;
    int Faza = 0; // 0: no target
};

// Rows the grid shows: the editable ones (never past the phase count) and every stored choice
// beyond them, which the controller does not run (SurplusChoice tells which).
int ShownChoiceRows(const TWybory &choices, int phaseCount);
bool SurplusChoice(int row, int phaseCount);

// Stores the grid's rows in order, leaving out rows with an empty condition (so emptying one
// removes only that one); the places after the last stored row are cleared.
void StoreChoices(TWybory &choices, const QList<TChoiceRow> &rows);

// The phase options as check items, in the order shown, and their bit values.
struct TOptionItem
{
    QString Label;
    quint32 Value;
};
inline const std::array<TOptionItem, 3> PhaseOptionItems = {{
    {QString::fromUtf8(GroupOptionLabels[0].Label), GroupOptionLabels[0].Mask},
    {QString::fromUtf8(GroupOptionLabels[1].Label), GroupOptionLabels[1].Mask},
    {QString::fromUtf8(GroupOptionLabels[2].Label), GroupOptionLabels[2].Mask},
}};
// Exactly the sum of the checked items: other bits are dropped.
quint32 PhaseOptions(const std::array<bool, 3> &checked);
std::array<bool, 3> PhaseOptionChecks(quint32 opcje);

// "Wielokrotna w fazie": the group's option value 1; the other bits are kept.
inline constexpr quint16 OpcjaWielokrotnaWFazie = 1;
quint16 GroupOptions(quint16 opcje, bool wielokrotna);

// The most coupled detectors of a group or a phase.
inline constexpr int MaxCoupledDetectors = MaxDetFazy;
inline const QString TooManyDetectors =
    QStringLiteral("Można wybrać maksymalnie 32 detektory !    ");

// Names of a group's coupled detectors in order (unknown numbers left out).
QStringList CoupledDetectorNames(const TGrupaPG &group);
// The named detectors of the project not among chosen, in table order.
QStringList AvailableDetectors(const QStringList &chosen);
// Stores the numbers of the named detectors in order (names not found are skipped, at most 32).
void StoreCoupledDetectors(TGrupaPG &group, const QStringList &names);

// The intergreen matrix's largest value as a time field can hold it.
quint8 ClampedMaxValue(const TIntergreenMatrix &matrix);

} // namespace GroupProgramEditing
