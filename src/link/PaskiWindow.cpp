/*
 * Builds the Paski window: a toolbar of toggles and spin fields, a hidden error label, two grid
 * widgets over the one TPaskiModel in a vertical splitter, and a status bar with one label per
 * model panel. On first show it applies the cell size and asks the console for names; when they
 * arrive the model gets them, the grids resize their ranges and the state stream is started. Each
 * state then goes through SampleReceived into the model, after which both grids update their
 * ranges, scroll to the newest column and the status labels copy the model's texts. Marker clicks
 * from either grid go to the model, then both viewports repaint.
 */
#include "link/PaskiWindow.h"

#include "link/PaskiGridWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace {

// The button is parented to the bar and added to it, so the bar owns it.
QToolButton *ToggleButton(QToolBar *bar, const QString &text)
{
    auto *b = new QToolButton(bar);
    b->setText(text);
    b->setCheckable(true);
    bar->addWidget(b);
    return b;
}

QSpinBox *SpinField(QToolBar *bar, const QString &label, int min, int max, int value)
{
    bar->addWidget(new QLabel(label, bar));
    auto *s = new QSpinBox(bar);
    s->setRange(min, max);
    s->setValue(value);
    // Typing applies on Enter or when the field is left; the arrows apply at once.
    s->setKeyboardTracking(false);
    bar->addWidget(s);
    return s;
}

} // namespace

TPaski2::TPaski2(TNetConsole2 *netConsole, QWidget *owner) : TLiveWindow(netConsole, owner)
{
    setWindowTitle(QStringLiteral("Paski"));
    auto *bar = new QToolBar(this);
    fPauseButton = ToggleButton(bar, QStringLiteral("Pauza"));
    fPeriodsButton = ToggleButton(bar, QStringLiteral("Okresy"));
    fTimeLinesButton = ToggleButton(bar, QStringLiteral("Znaczniki"));
    bar->addSeparator();
    // Cell width 5 to 20 and height 15 to 25, starting at 8 and 20 like the grid layout's
    // defaults.
    fWidthEdit = SpinField(bar, QStringLiteral("W: "), 5, 20, 8);
    fHeightEdit = SpinField(bar, QStringLiteral(" H: "), 15, 25, 20);
    // The range and start value come from the model's constants, so the field never offers a count
    // SetMaxCount would clamp.
    fCountEdit = SpinField(bar, QStringLiteral(" Ilość: "), TPaskiModel::MinMaxCount,
                           TPaskiModel::MaxMaxCount, TPaskiModel::DefaultMaxCount);

    fMessage = new QLabel(this);
    fMessage->setObjectName(QStringLiteral("PaskiMessage"));
    fMessage->setStyleSheet(QStringLiteral("QLabel { color: #a00000; padding: 2px 6px; }"));
    fMessage->hide();

    // Both grids read fModel by reference; as a member it is built before this body runs.
    fTopGrid = new TPaskiGridWidget(fModel, TPaskiGridKind::Groups, this);
    fTopGrid->setObjectName(QStringLiteral("GroupsGrid"));
    fBottomGrid = new TPaskiGridWidget(fModel, TPaskiGridKind::Detectors, this);
    fBottomGrid->setObjectName(QStringLiteral("DetectorsGrid"));
    fSplitter = new QSplitter(Qt::Vertical, this);
    fSplitter->addWidget(fTopGrid);
    fSplitter->addWidget(fBottomGrid);
    fSplitter->setChildrenCollapsible(false);

    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    // One width per panel in TStatusPanel order; panel 0, the program, also gets stretch 1 and
    // takes the spare width.
    static const int widths[TPaskiModel::StatusPanelCount] = {120, 70, 70, 70, 70, 70, 50};
    for (int i = 0; i < TPaskiModel::StatusPanelCount; ++i) {
        fStatus[i] = new QLabel(fModel.StatusTexts().at(i), status);
        fStatus[i]->setMinimumWidth(widths[i]);
        fStatus[i]->setFrameShape(QFrame::StyledPanel);
        status->addWidget(fStatus[i], i == 0 ? 1 : 0);
    }

    ContentLayout()->addWidget(bar);
    ContentLayout()->addWidget(fMessage);
    ContentLayout()->addWidget(fSplitter, 1);
    ContentLayout()->addWidget(status);
    resize(900, 650);

    // The two grids show the same columns: one horizontal position for both.
    connect(fTopGrid->horizontalScrollBar(), &QScrollBar::valueChanged,
            fBottomGrid->horizontalScrollBar(), &QScrollBar::setValue);
    // The reverse link; setValue with an unchanged value emits nothing, so the pair does not loop.
    connect(fBottomGrid->horizontalScrollBar(), &QScrollBar::valueChanged,
            fTopGrid->horizontalScrollBar(), &QScrollBar::setValue);
    for (TPaskiGridWidget *grid : {fTopGrid, fBottomGrid})
        connect(grid, &TPaskiGridWidget::markerClicked, this, &TPaski2::SetMarkers);
    // Pausing only stops the model storing samples; what is already stored stays shown and
    // scrollable.
    connect(fPauseButton, &QToolButton::toggled, this, [this](bool on) { fModel.SetPaused(on); });
    connect(fPeriodsButton, &QToolButton::toggled, this, &TPaski2::UpdateView);
    connect(fTimeLinesButton, &QToolButton::toggled, this, &TPaski2::UpdateView);
    connect(fWidthEdit, &QSpinBox::valueChanged, this, &TPaski2::UpdateCellSize);
    connect(fHeightEdit, &QSpinBox::valueChanged, this, &TPaski2::UpdateCellSize);
    connect(fCountEdit, &QSpinBox::valueChanged, this, &TPaski2::UpdateMaxCount);

    // States that come before the names are stored by the model but cause no redraw.
    fOnControllerState = fNetConsole->OnControllerState().Add(
        [this](const TControllerState &state) { SampleReceived(state); });
    UpdateCellSize();
}

TPaski2::~TPaski2()
{
    // The last subscriber going stops the state stream.
    fNetConsole->OnControllerState().Remove(fOnControllerState);
}

void TPaski2::showEvent(QShowEvent *event)
{
    TLiveWindow::showEvent(event);
    // Names are asked for once per window, even if it is hidden and shown again.
    if (fNamesRequested)
        return;
    fNamesRequested = true;
    UpdateCellSize();
    // The reply may come after the window is gone.
    QPointer<TPaski2> self(this);
    fNetConsole->GetNames([self](const TNamesInfo *names, const QString &error) {
        if (self)
            self->NamesArrived(names, error);
    });
}

void TPaski2::NamesArrived(const TNamesInfo *names, const QString &error)
{
    // On failure the error stays visible, the stream is not started, and since fNamesRequested
    // stays true a later show does not retry.
    if (!names) {
        fMessage->setText(QStringLiteral("Błąd: ") + error);
        fMessage->show();
        return;
    }
    fMessage->hide();
    fModel.SetNames(*names);
    GridsChanged();
    UpdateStatusBar();
    // The state stream starts only once the grids have rows to draw into.
    fNetConsole->StartReceivingState();
}

void TPaski2::SampleReceived(const TControllerState &state)
{
    // A paused sample is dropped; before the names arrive a stored sample is kept but nothing is
    // redrawn.
    if (!fModel.Add(state))
        return;
    if (!fModel.Ready())
        return;
    GridsChanged();
    // Scrolling comes after UpdateRanges so the range already includes the new column.
    fTopGrid->ScrollToNewest();
    fBottomGrid->ScrollToNewest();
    UpdateStatusBar();
}

void TPaski2::GridsChanged()
{
    fTopGrid->UpdateRanges();
    fBottomGrid->UpdateRanges();
}

void TPaski2::UpdateCellSize()
{
    fTopGrid->SetCellSize(fWidthEdit->value(), fHeightEdit->value());
    fBottomGrid->SetCellSize(fWidthEdit->value(), fHeightEdit->value());
}

void TPaski2::UpdateMaxCount()
{
    // The model clamps and trims and rebuilds its marker texts; the grids and labels then follow
    // the shorter history.
    fModel.SetMaxCount(fCountEdit->value());
    GridsChanged();
    UpdateStatusBar();
}

void TPaski2::UpdateView()
{
    for (TPaskiGridWidget *grid : {fTopGrid, fBottomGrid})
        grid->SetView(fPeriodsButton->isChecked(), fTimeLinesButton->isChecked());
}

void TPaski2::SetMarkers(TPaskiModel::TMarkerButton button, int column)
{
    fModel.SetMarker(button, column);
    // Markers change no range, so only a repaint is needed.
    fTopGrid->viewport()->update();
    fBottomGrid->viewport()->update();
    UpdateStatusBar();
}

void TPaski2::UpdateStatusBar()
{
    for (int i = 0; i < TPaskiModel::StatusPanelCount; ++i)
        fStatus[i]->setText(fModel.StatusTexts().at(i));
}
