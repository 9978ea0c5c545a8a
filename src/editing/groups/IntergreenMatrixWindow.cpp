#include "editing/groups/IntergreenMatrixWindow.h"

#include "editing/groups/GeometryWindow.h"
#include "editing/groups/IntergreenMatrixWidget.h"
#include "model/Project.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

const QString Caption = QStringLiteral("Tablica minimalnych czasów międzyzielonych");

} // namespace

TIntergreenMatrixBaseWindow::TIntergreenMatrixBaseWindow(TProject &project, QWidget *owner,
                                                         const TIntergreenMatrix &matrix,
                                                         TIntergreenKind kind)
    : TSaveableForm(project, Caption, owner, TButtons::OkCancel), fMatrix(matrix)
{
    SetFirstFocusInContent();
    fGroups.Load(fMatrix.Size());
    fGrid = new TIntergreenMatrixView(fMatrix, fGroups, kind, this);
    ContentLayout()->addWidget(fGrid, 1);
    connect(fGrid->Model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &, const QModelIndex &, const QList<int> &roles) {
                if (roles.contains(Qt::DisplayRole))
                    RefreshMarks();
            });

    // As large as the whole matrix, as far as the screen allows.
    QSize size = fGrid->FullSize() + QSize(24, Buttons()->sizeHint().height() + 30);
    size = size.expandedTo(QSize(420, 300));
    if (const QScreen *screen = this->screen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.9);
    resize(size);
}

TIntergreenMatrixBaseWindow::~TIntergreenMatrixBaseWindow()
{
    // The grid reads the matrix and the labels, which are gone before QWidget deletes children.
    delete fGrid;
}

void TIntergreenMatrixBaseWindow::SetMatrix(const TIntergreenMatrix &matrix)
{
    fMatrix = matrix;
    fGroups.Load(fMatrix.Size());
    fGrid->Rebuild();
}

void TIntergreenMatrixBaseWindow::SetMarksSource(TMarksSource source)
{
    fMarksSource = std::move(source);
    RefreshMarks();
}

void TIntergreenMatrixBaseWindow::RefreshMarks()
{
    fGrid->Model()->SetMarks(fMarksSource ? fMarksSource(fMatrix) : TIntergreenMarks());
}

void TIntergreenMatrixBaseWindow::Store()
{
    fGrid->CommitEdit();
}

TIntergreenMatrixWindow::TIntergreenMatrixWindow(TProject &project, QWidget *owner)
    : TIntergreenMatrixBaseWindow(project, owner, project.IntergreenMatrix(),
                                  TIntergreenKind::Base),
      fIntergreenCorMatrix(project.IntergreenCorMatrix()),
      fStoredFindings(
          CheckSignalSafety(Programy, project.IntergreenMatrix(), project.IntergreenCorMatrix()))
{
    SetMarksSource([this](const TIntergreenMatrix &base) {
        return IntergreenSafetyMarks(base, fIntergreenCorMatrix, Programy, fStoredFindings);
    });
    fCorrectionButton =
        Buttons()->addButton(QStringLiteral("&Korekta"), QDialogButtonBox::ActionRole);
    connect(fCorrectionButton, &QPushButton::clicked, this, &TIntergreenMatrixWindow::Korekta);
    fGeometryButton =
        Buttons()->addButton(QStringLiteral("&Geometria..."), QDialogButtonBox::ActionRole);
    connect(fGeometryButton, &QPushButton::clicked, this, &TIntergreenMatrixWindow::Geometria);
}

void TIntergreenMatrixWindow::Korekta()
{
    TIntergreenMatrixBaseWindow correction(Project(), this, fIntergreenCorMatrix,
                                           TIntergreenKind::Correction);
    correction.move(geometry().center() - correction.rect().center());
    correction.SetMarksSource([this](const TIntergreenMatrix &edited) {
        return IntergreenSafetyMarks(Matrix(), edited, Programy, fStoredFindings);
    });
    if (correction.exec() == QDialog::Accepted)
        fIntergreenCorMatrix = correction.Matrix();
    RefreshMarks();
}

void TIntergreenMatrixWindow::Geometria()
{
    TIntergreenMatrixBaseWindow::Store();
    TIntergreenMatrix base = Matrix();
    TIntergreenMatrix correction = fIntergreenCorMatrix;
    if (!ShowGeometryWindow(Project(), this, base, correction))
        return;
    SetMatrix(base);
    fIntergreenCorMatrix = correction;
}

void TIntergreenMatrixWindow::Store()
{
    TIntergreenMatrixBaseWindow::Store();
    TIntergreenData data;
    data.Load(Project());
    data.Base() = Matrix();
    data.Correction() = fIntergreenCorMatrix;
    data.Store(Project());
}

bool ShowIntergreenMatrixWindow(QWidget *parent)
{
    TIntergreenMatrixWindow window(GetCurrentProject(), parent);
    return window.exec() == QDialog::Accepted;
}
