// The windows "Tablica minimalnych czasów międzyzielonych": TIntergreenMatrixBaseWindow edits one
// matrix (the correction, when opened through "Korekta"); TIntergreenMatrixWindow edits the base
// matrix, keeps a copy of the correction and on "OK" checks both and stores them in the project.
#pragma once

#include "editing/groups/IntergreenData.h"
#include "widgets/SaveableForm.h"

#include <functional>

class QPushButton;
class TIntergreenMatrixView;

class TIntergreenMatrixBaseWindow : public TSaveableForm
{
    Q_OBJECT

public:
    TIntergreenMatrixBaseWindow(TProject &project, QWidget *owner, const TIntergreenMatrix &matrix,
                                TIntergreenKind kind = TIntergreenKind::Correction);
    ~TIntergreenMatrixBaseWindow() override;

    // Copies the matrix and rebuilds the grid.
    void SetMatrix(const TIntergreenMatrix &matrix);
    // The edited matrix (after "OK", the values the user left in the grid).
    const TIntergreenMatrix &Matrix() const { return fMatrix; }

    TIntergreenMatrixView *MatrixGrid() const { return fGrid; }

    // Where the marks of cells that break a program come from, given the matrix as edited;
    // asked again after every edit of a cell.
    using TMarksSource = std::function<TIntergreenMarks(const TIntergreenMatrix &edited)>;
    void SetMarksSource(TMarksSource source);
    void RefreshMarks();

protected:
    // Ends an edit in progress so that its value is in the matrix, which the opener takes.
    void Store() override;

private:
    TIntergreenMatrix fMatrix;
    TIntergreenGroups fGroups;
    TIntergreenMatrixView *fGrid;
    TMarksSource fMarksSource;
};

class TIntergreenMatrixWindow : public TIntergreenMatrixBaseWindow
{
    Q_OBJECT

public:
    TIntergreenMatrixWindow(TProject &project, QWidget *owner = nullptr);

    QPushButton *CorrectionButton() const { return fCorrectionButton; }
    const TIntergreenMatrix &CorrectionMatrix() const { return fIntergreenCorMatrix; }
    // "Korekta": the correction in its own window; its "OK" keeps what was edited there.
    void Korekta();
    QPushButton *GeometryButton() const { return fGeometryButton; }
    // "Geometria...": the intersection's geometry over the matrices as edited here; its "OK"
    // stores them with the geometry, and this window goes on from what was stored.
    void Geometria();

protected:
    // Checks both matrices and stores them; throws when either is refused.
    void Store() override;

private:
    TIntergreenMatrix fIntergreenCorMatrix;
    // What the check finds with the stored matrices: only what an edit adds is marked.
    std::vector<TSafetyViolation> fStoredFindings;
    QPushButton *fCorrectionButton;
    QPushButton *fGeometryButton;
};

// Opens the window modally on the current project; true when it stored the matrices.
bool ShowIntergreenMatrixWindow(QWidget *parent);
