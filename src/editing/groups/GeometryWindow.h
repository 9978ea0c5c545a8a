// "Geometria skrzyżowania", opened from the intergreen window: the streams and conflict points of
// the intersection, and the intergreen times computed from them beside the matrix the intergreen
// window holds, with the pairs where the matrix is too short or has no time marked.
// "Przenieś do macierzy" raises the matrix to the computed times. OK checks everything and
// stores the geometry and the matrices in the project.
#pragma once

#include "editing/groups/GeometryData.h"
#include "widgets/SaveableForm.h"

class QLabel;
class QPushButton;
class QTableView;
class TColumnTableModel;
class TGeometryMatrixModel;

class TGeometryWindow : public TSaveableForm
{
    Q_OBJECT

public:
    // base and correction: the matrices as the opening window holds them.
    TGeometryWindow(TProject &project, QWidget *owner, const TIntergreenMatrix &base,
                    const TIntergreenMatrix &correction);
    ~TGeometryWindow() override;

    TGeometryData &Data() { return fData; }
    QTableView *StreamsGrid() const { return fStreams; }
    QTableView *PointsGrid() const { return fPoints; }
    QTableView *ComputedGrid() const { return fComputed; }
    QTableView *MatrixGrid() const { return fMatrix; }
    QPushButton *AddStreamButton() const { return fAddStream; }
    QPushButton *RemoveStreamButton() const { return fRemoveStream; }
    QPushButton *AddPointButton() const { return fAddPoint; }
    QPushButton *RemovePointButton() const { return fRemovePoint; }
    QPushButton *TransferButton() const { return fTransfer; }
    // The line under the matrices: how many pairs are short or missing.
    QString Summary() const;

    void AddStream();
    void RemoveStream();
    void AddPoint();
    void RemovePoint();
    // "Przenieś do macierzy".
    void TransferToMatrix();

protected:
    void Store() override;

private:
    void Edited();
    void RefreshTimes();

    TGeometryData fData;
    TColumnTableModel *fStreamsModel;
    TColumnTableModel *fPointsModel;
    TGeometryMatrixModel *fComputedModel;
    TGeometryMatrixModel *fMatrixModel;
    QTableView *fStreams;
    QTableView *fPoints;
    QTableView *fComputed;
    QTableView *fMatrix;
    QPushButton *fAddStream;
    QPushButton *fRemoveStream;
    QPushButton *fAddPoint;
    QPushButton *fRemovePoint;
    QPushButton *fTransfer;
    QLabel *fSummary;
};

// Opens the window over the given matrices; after "OK" (true) they hold what was stored in the
// project together with the geometry.
bool ShowGeometryWindow(TProject &project, QWidget *owner, TIntergreenMatrix &base,
                        TIntergreenMatrix &correction);
