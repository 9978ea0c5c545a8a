// The lower page of the phase-group editor: the transitions from the current phase, either as the
// grid of every destination or as the timing diagram of one transition.
#include "editing/programs/PhaseGroupProgramFrame.h"

#include "editing/programs/ByteCellDelegate.h"
#include "editing/programs/PhaseGroupEditing.h"
#include "editing/programs/PhaseTransitionGrid.h"
#include "editing/programs/StripesControlWidget.h"
#include "model/Programs.h"
#include "model/Project.h"
#include "transitions/TransitionBuilder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <functional>

using namespace PhaseGroupEditing;

namespace {

// Space in the membership column toggles the membership, as a click does.
class TMembershipKeys : public QObject
{
public:
    TMembershipKeys(QTableView *grid, TPhaseTransitionGridModel *model)
        : QObject(grid), fGrid(grid), fModel(model)
    {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress ||
            static_cast<QKeyEvent *>(event)->key() != Qt::Key_Space)
            return false;
        const QModelIndex current = fGrid->currentIndex();
        if (!current.isValid() || current.column() != TPhaseTransitionGridModel::MembershipColumn)
            return false;
        fModel->setData(current, true, Qt::EditRole);
        return true;
    }

private:
    QTableView *fGrid;
    TPhaseTransitionGridModel *fModel;
};

// Runs an action whenever the watched widget changes its size.
class TResizeWatch : public QObject
{
public:
    TResizeWatch(QWidget *watched, std::function<void()> action)
        : QObject(watched), fAction(std::move(action))
    {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            fAction();
        return false;
    }

private:
    std::function<void()> fAction;
};

} // namespace

QWidget *TProgFazFrame::buildTransitionPage()
{
    auto *page = new QWidget(this);
    fGraphic = new QCheckBox(QStringLiteral("Użyj edytora graficznego"), page);
    connect(fGraphic, &QCheckBox::clicked, this,
            [this](bool checked) { SetEditorType(checked ? etStripes : etGrid); });

    fGridModel = new TPhaseTransitionGridModel(*fProgram, Project()->IntergreenMatrix(), this);
    fGridModel->SetSafetyChecker(fChecker.get());
    connect(fGridModel, &TPhaseTransitionGridModel::edited, this, [this] {
        SetHasChange(true);
        updateSafetyMarks();
    });
    fGrid = new QTableView(page);
    fGrid->setModel(fGridModel);
    fGrid->setItemDelegate(new TByteCellDelegate(this, fGrid));
    fGrid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // Up to three digits a cell: laying them out for wrapping or eliding only costs time.
    fGrid->setWordWrap(false);
    fGrid->setTextElideMode(Qt::ElideNone);
    fGrid->horizontalHeader()->setDefaultSectionSize(30);
    fGrid->horizontalHeader()->setMinimumSectionSize(0);
    fGrid->verticalHeader()->setDefaultSectionSize(fGrid->fontMetrics().height() + 4);
    fGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    fGrid->installEventFilter(new TMembershipKeys(fGrid, fGridModel));
    connect(fGrid, &QTableView::clicked, this, [this](const QModelIndex &index) {
        if (index.column() == TPhaseTransitionGridModel::MembershipColumn)
            fGridModel->setData(index, true, Qt::EditRole);
    });
    // Entering a transition cell, by mouse or keyboard, chooses the diagram's destination.
    connect(fGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &index) {
                if (!fUpdatingView && index.isValid() &&
                    index.column() != TPhaseTransitionGridModel::MembershipColumn)
                    SetDestPhase(index.column());
            });

    fDestination = new QComboBox(page);
    connect(fDestination, &QComboBox::activated, this,
            [this](int index) { SetDestPhase(fDestination->itemData(index).toInt()); });
    fOptimum = new QPushButton(QStringLiteral("Optymalnie"), page);
    fLeft = new QPushButton(QStringLiteral("Do lewej"), page);
    for (QPushButton *b : {fOptimum, fLeft})
        b->setAutoDefault(false);
    connect(fOptimum, &QPushButton::clicked, this, &TProgFazFrame::Optimum);
    connect(fLeft, &QPushButton::clicked, this, &TProgFazFrame::MoveLeft);

    // The size of the diagram is how it is shown, not part of the program: no change mark.
    auto spin = [page](int min, int max, int value) {
        auto *s = new QSpinBox(page);
        s->setRange(min, max);
        s->setValue(value);
        return s;
    };
    fHeight = spin(5, 150, 16);
    fWidth = spin(3, 150, 8);
    fGap = spin(0, 50, 5);
    fShowGrid = new QCheckBox(page);
    for (QSpinBox *s : {fHeight, fWidth, fGap}) {
        connect(s, &QSpinBox::valueChanged, this, [this] {
            // A size chosen by hand ends the fitting to the window.
            if (!fFitting)
                fFit->setChecked(false);
            updateEditorStripes();
        });
    }
    fFit = new QCheckBox(QStringLiteral("Dopasuj do okna"), page);
    fFit->setChecked(true);
    fFit->setToolTip(QStringLiteral("Szerokość sekundy i wysokość pasków tak, aby cały "
                                    "diagram mieścił się w oknie"));
    connect(fFit, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            fitStripes();
    });
    connect(fShowGrid, &QCheckBox::toggled, this, [this] { updateEditorStripes(); });

    fStripes = new TStripesControl(page);
    connect(fStripes, &TStripesControl::afterMove, this, &TProgFazFrame::holdTimeMoved);
    fStripesArea = new QScrollArea(page);
    fStripesArea->setWidget(fStripes);
    fStripesArea->setWidgetResizable(false);
    fStripesArea->setBackgroundRole(QPalette::Base);
    new TResizeWatch(fStripesArea, [this] {
        if (fFit->isChecked())
            fitStripes();
    });
    fLegend = new TStripesLegend(fStripes, page);
    fNoDiagram =
        new QLabel(QStringLiteral("Program ma jedną fazę: nie ma przejść między fazami."), page);
    fNoDiagram->setAlignment(Qt::AlignCenter);

    auto *stripesPage = new QWidget(page);
    auto *tools = new QHBoxLayout;
    tools->addWidget(new QLabel(QStringLiteral("Przejście do fazy:"), stripesPage));
    tools->addWidget(fDestination);
    tools->addWidget(fOptimum);
    tools->addWidget(fLeft);
    tools->addSpacing(12);
    tools->addWidget(new QLabel(QStringLiteral("Wysokość:"), stripesPage));
    tools->addWidget(fHeight);
    tools->addWidget(new QLabel(QStringLiteral("Szerokość:"), stripesPage));
    tools->addWidget(fWidth);
    tools->addWidget(new QLabel(QStringLiteral("Odstęp:"), stripesPage));
    tools->addWidget(fGap);
    tools->addWidget(new QLabel(QStringLiteral("Siatka:"), stripesPage));
    tools->addWidget(fShowGrid);
    tools->addWidget(fFit);
    tools->addStretch(1);
    auto *stripesLayout = new QVBoxLayout(stripesPage);
    stripesLayout->setContentsMargins(0, 0, 0, 0);
    stripesLayout->addLayout(tools);
    stripesLayout->addWidget(fStripesArea, 1);
    stripesLayout->addWidget(fNoDiagram, 1);
    stripesLayout->addWidget(fLegend);

    fEditors = new QStackedWidget(page);
    fEditors->addWidget(fGrid);
    fEditors->addWidget(stripesPage);

    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fGraphic);
    layout->addWidget(fEditors, 1);
    return page;
}

void TProgFazFrame::SetDestPhase(int phase)
{
    if (phase < 1 || phase > fProgram->IleFaz || phase == fCurrentPhase)
        return;
    fDestPhase = phase;
    if (fEditorType == etStripes)
        updateEditorStripes();
    updateSafetyMarks();
}

void TProgFazFrame::ShowPlace(const TProgramPlace &place)
{
    SelectPhase(place.Phase);
    if (place.Destination >= 1 && place.Destination <= fProgram->IleFaz &&
        place.Destination != fCurrentPhase) {
        SetDestPhase(place.Destination);
        const int index = fDestination->findData(place.Destination);
        if (index >= 0)
            fDestination->setCurrentIndex(index);
    }
    if (place.Group < 1 || place.Group > fGridModel->rowCount())
        return;
    const int column = place.Destination >= 1 && place.Destination <= fProgram->IleFaz
                           ? place.Destination
                           : int(TPhaseTransitionGridModel::MembershipColumn);
    const QModelIndex cell = fGridModel->index(place.Group - 1, column);
    fGrid->setCurrentIndex(cell);
    fGrid->scrollTo(cell);
}

void TProgFazFrame::SetEditorType(TEditorType type)
{
    closeEditors();
    if (type == etGrid && fEditorType != etGrid)
        fGridModel->Reload(); // the diagram may have moved times since the grid was filled
    fEditorType = type;
    showEditor();
    updateSafetyMarks();
}

void TProgFazFrame::showEditor()
{
    {
        const QSignalBlocker blocker(fGraphic);
        fGraphic->setChecked(fEditorType == etStripes);
    }
    fEditors->setCurrentIndex(fEditorType == etStripes ? 1 : 0);
    if (fEditorType == etStripes) {
        updateEditorStripes();
    } else {
        layoutGrid();
    }
}

void TProgFazFrame::layoutGrid()
{
    // A reset model gives every column the default width again.
    fGrid->setColumnWidth(TPhaseTransitionGridModel::MembershipColumn,
                          fGrid->fontMetrics().horizontalAdvance(QStringLiteral("Należy do")) + 12);
    for (int column = 1; column < fGridModel->columnCount(); ++column)
        fGrid->setColumnHidden(column, column == fCurrentPhase);
}

void TProgFazFrame::updateEditorStripes()
{
    if (fEditorType != etStripes)
        return;
    const bool wasUpdating = fUpdatingView;
    fUpdatingView = true;
    const int phases = fProgram->IleFaz;
    fDestPhase = DestinationBeside(fCurrentPhase, fDestPhase, phases);
    const bool hasDiagram = fDestPhase != 0;
    fStripesArea->setVisible(hasDiagram);
    fNoDiagram->setVisible(!hasDiagram);
    fLegend->setVisible(hasDiagram);
    for (QWidget *w : std::initializer_list<QWidget *>{fDestination, fOptimum, fLeft})
        w->setEnabled(hasDiagram);

    fDestination->clear();
    for (int f = 1; f <= phases; ++f)
        if (f != fCurrentPhase)
            fDestination->addItem(QString::number(f), f);
    fDestination->setCurrentIndex(fDestination->findData(fDestPhase));

    fStripes->BeginUpdate();
    fStripes->SetSignalWidth(fWidth->value());
    fStripes->SetSignalHeight(fHeight->value());
    fStripes->SetGap(fGap->value());
    fStripes->SetShowGrid(fShowGrid->isChecked());
    if (hasDiagram)
        OpenTransition(fStripes->Diagram(), *fBuilder, *fProgram, fCurrentPhase, fDestPhase);
    else
        fStripes->Diagram().Clear();
    fStripes->EndUpdate();
    fStripes->adjustSize();
    fUpdatingView = wasUpdating;
    if (hasDiagram && fFit->isChecked())
        fitStripes();
}

void TProgFazFrame::fitStripes()
{
    if (fEditorType != etStripes || fFitting || fStripes->Diagram().Count() == 0)
        return;
    const QSize scale = fStripes->View().FitScale(fStripesArea->maximumViewportSize(), fStripes);
    if (scale == QSize(fStripes->SignalWidth(), fStripes->SignalHeight()))
        return;
    fFitting = true;
    fWidth->setValue(scale.width());
    fHeight->setValue(scale.height());
    fFitting = false;
}

void TProgFazFrame::holdTimeMoved(int index)
{
    if (fEditorType != etStripes || fDestPhase == 0)
        return;
    if (StoreHoldTime(fStripes->Diagram(), *fProgram, fCurrentPhase, fDestPhase, index))
        SetHasChange(true);
    updateSafetyMarks();
}

void TProgFazFrame::Optimum()
{
    if (fEditorType != etStripes || fDestPhase == 0)
        return;
    TStripesDiagram &diagram = fStripes->Diagram();
    fStripes->BeginUpdate();
    diagram.SetToOptimumStripes();
    diagram.UpdateGroups();
    fStripes->EndUpdate();
}

void TProgFazFrame::MoveLeft()
{
    if (fEditorType != etStripes || fDestPhase == 0)
        return;
    TStripesDiagram &diagram = fStripes->Diagram();
    fStripes->BeginUpdate();
    diagram.MoveToLeft();
    diagram.UpdateGroups();
    fStripes->EndUpdate();
}
