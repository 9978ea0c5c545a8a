// The working copy of the intergreen windows: the base matrix and the correction matrix with
// what the grid needs to know about the groups (labels, crossing). The windows edit only these
// copies; Store checks both and writes them into the project, or nothing.
#pragma once

#include "model/IntergreenMatrix.h"
#include "transitions/SafetyCheck.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

class TProject;

enum class TIntergreenKind { Base, Correction };

// The groups the matrix rows and columns stand for.
class TIntergreenGroups
{
public:
    // Labels and crossings of the matrix's n groups from Grupy.
    void Load(int n);
    int Count() const { return int(fLabels.size()); }
    // "name [number] " for a named group, empty otherwise; g is 0-based.
    const QString &Label(int g) const { return fLabels[g]; }
    // A cell can be entered when its two groups differ and are on the same crossing.
    bool CanEdit(int ending, int starting) const;

private:
    QList<QString> fLabels;
    QList<int> fCrossings;
};

// Cells of groups in blocks of ten with the same parity share one shade: a checkerboard of 10 x 10
// blocks that helps the eye find a group.
inline bool SameCheckerShade(int ending, int starting)
{
    return (ending / 10) % 2 == (starting / 10) % 2;
}

// What the grid accepts in a cell: empty (no conflict) or a whole number, 0..254 for the base
// and -254..254 for the correction. Empty optional when the text is refused.
std::optional<TNullableInt> ParseIntergreenCell(const QString &text, TIntergreenKind kind);
QString IntergreenCellText(const TNullableInt &value);

// The rows and columns a hover move must repaint: those of the previous and the new cell (and,
// through the mirror cell, their swapped pair). -1 stands for "none".
struct THoverRepaint
{
    QList<int> Rows;
    QList<int> Columns;
};
THoverRepaint HoverRepaint(int previousRow, int previousColumn, int row, int column);

class TIntergreenData
{
public:
    void Load(const TProject &project);

    TIntergreenMatrix &Base() { return fBase; }
    const TIntergreenMatrix &Base() const { return fBase; }
    TIntergreenMatrix &Correction() { return fCorrection; }
    const TIntergreenMatrix &Correction() const { return fCorrection; }
    const TIntergreenGroups &Groups() const { return fGroups; }

    // The first error: asymmetric base, asymmetric sum, a sum outside 0..254. Empty when none.
    QString Check() const;
    // Writes both matrices into the project when Check passes, else throws TError with its
    // message. Marks the project changed when a matrix differs from the stored one.
    void Store(TProject &project) const;

private:
    TIntergreenMatrix fBase;
    TIntergreenMatrix fCorrection;
    TIntergreenGroups fGroups;
};

inline const QString BaseSymmetryError =
    QStringLiteral("Tablica czasów międzyzielonych musi być symetryczna");
inline const QString SumSymmetryError =
    QStringLiteral("Wynikowa tablica czasów międzyzielonych musi być symetryczna");

// The cells of matrices being edited whose values make a program unsafe: every finding of the
// safety check with these matrices that the stored ones (whose findings are stored) do not
// have marks the cells its required time comes from, a conflict in a phase both directions of
// the pair, a transition the ending group's row and the starting group's column. Keyed by
// ending * MaxGrup + starting (0-based); the value names the programs, "Narusza: [1] PrWE, ...".
using TIntergreenMarks = QHash<int, QString>;
TIntergreenMarks IntergreenSafetyMarks(const TIntergreenMatrix &base,
                                       const TIntergreenMatrix &correction,
                                       const TProgramy &programs,
                                       const std::vector<TSafetyViolation> &stored);
