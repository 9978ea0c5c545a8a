#include "editing/groups/IntergreenMatrixWindow.h"

#include "editing/groups/IntergreenMatrixWidget.h"
#include "model/Error.h"
#include "model/Project.h"
#include "model/Questions.h"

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
    : QDialog(owner), fProject(project), fMatrix(matrix)
{
    setWindowTitle(Caption);
    setSizeGripEnabled(true);
    fGroups.Load(fMatrix.Size());
    fGrid = new TIntergreenMatrixView(fMatrix, fGroups, kind, this);
    fButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    OkButton()->setText(QStringLiteral("OK"));
    CancelButton()->setText(QStringLiteral("Anuluj"));
    connect(fButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(fButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fGrid, 1);
    layout->addWidget(fButtons);

    // As large as the whole matrix, as far as the screen allows.
    QSize size = fGrid->FullSize() + QSize(24, fButtons->sizeHint().height() + 30);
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

QAbstractButton *TIntergreenMatrixBaseWindow::OkButton() const
{
    return fButtons->button(QDialogButtonBox::Ok);
}

QAbstractButton *TIntergreenMatrixBaseWindow::CancelButton() const
{
    return fButtons->button(QDialogButtonBox::Cancel);
}

void TIntergreenMatrixBaseWindow::OkButtonClick()
{
    fGrid->CommitEdit();
}

void TIntergreenMatrixBaseWindow::accept()
{
    OkButtonClick();
    QDialog::accept();
}

TIntergreenMatrixWindow::TIntergreenMatrixWindow(TProject &project, QWidget *owner)
    : TIntergreenMatrixBaseWindow(project, owner, project.IntergreenMatrix(),
                                  TIntergreenKind::Base),
      fIntergreenCorMatrix(project.IntergreenCorMatrix())
{
    fCorrectionButton =
        Buttons()->addButton(QStringLiteral("&Korekta"), QDialogButtonBox::ActionRole);
    connect(fCorrectionButton, &QPushButton::clicked, this, &TIntergreenMatrixWindow::Korekta);
}

void TIntergreenMatrixWindow::Korekta()
{
    TIntergreenMatrixBaseWindow correction(Project(), this, fIntergreenCorMatrix,
                                           TIntergreenKind::Correction);
    correction.move(geometry().center() - correction.rect().center());
    if (correction.exec() == QDialog::Accepted)
        fIntergreenCorMatrix = correction.Matrix();
}

void TIntergreenMatrixWindow::accept()
{
    OkButtonClick();
    TIntergreenData data;
    data.Load(Project());
    data.Base() = Matrix();
    data.Correction() = fIntergreenCorMatrix;
    try {
        data.Store(Project());
    } catch (const TError &error) {
        Questions().error(error.message());
        return;
    }
    QDialog::accept();
}

bool ShowIntergreenMatrixWindow(QWidget *parent)
{
    TIntergreenMatrixWindow window(GetCurrentProject(), parent);
    return window.exec() == QDialog::Accepted;
}
