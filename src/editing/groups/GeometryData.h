// The working copy of "Geometria skrzyżowania": the intersection's streams and conflict points,
// and the intergreen matrices as the intergreen window holds them, so that the computed times
// are compared with what the engineer sees there. The window edits only this copy; Store checks
// the geometry and the matrices and writes all of them into the project, or nothing.
#pragma once

#include "editing/groups/IntergreenData.h"
#include "model/IntergreenCalculation.h"
#include "model/IntergreenGeometry.h"

#include <QStringList>

#include <vector>

class TGeometryData
{
public:
    // The project's geometry and its group names, with the matrices being edited.
    void Load(const TProject &project, const TIntergreenMatrix &base,
              const TIntergreenMatrix &correction);

    TIntergreenGeometry &Geometry() { return fGeometry; }
    const TIntergreenGeometry &Geometry() const { return fGeometry; }
    const TIntergreenMatrix &Base() const { return fMatrices.Base(); }
    const TIntergreenMatrix &Correction() const { return fMatrices.Correction(); }

    int GroupCount() const { return int(fGroupNames.size()); }
    // "name [n]" of group n (1-based), as the check names it.
    QString GroupLabel(int group) const;
    QStringList GroupLabels() const;

    // A new stream of the group with the defaults of its type and a free name ("K1a", "K1b"...).
    void AddStream(int group);
    // Removes the stream and the points that name it.
    void RemoveStream(int index);
    // Renames the stream and the points that name it; false (nothing changed) for a name that
    // is no identifier or belongs to another stream.
    bool RenameStream(int index, const QString &name);
    // A new point between the first two streams of different groups; false when there are none.
    bool AddPoint();
    void RemovePoint(int index);

    // The times of the geometry as it stands (points of unknown streams are left out).
    const std::vector<TComputedIntergreen> &Computed() const { return fComputed; }
    // Computed time of a pair (1-based groups); empty when no point joins them.
    TNullableInt ComputedTime(int ending, int starting) const;
    // Base plus correction as the check reads it.
    TNullableInt MatrixTime(int ending, int starting) const;
    // Recomputes after an edit of the geometry.
    void Recompute();

    // "Przenieś do macierzy": raises the base matrix to the computed times; never lowers one.
    // Returns the number of cells raised.
    int TransferToMatrix();

    // Every error of the geometry and the first of the matrices; empty when it can be stored.
    QStringList Validate() const;
    // Writes the geometry and both matrices into the project when Validate passes, else throws
    // TError with the errors. Marks the project changed when anything differs.
    void Store(TProject &project) const;

private:
    TIntergreenGeometry fGeometry;
    TIntergreenData fMatrices;
    QStringList fGroupNames;
    QList<quint8> fGroupTypes;
    std::vector<TComputedIntergreen> fComputed;
};
