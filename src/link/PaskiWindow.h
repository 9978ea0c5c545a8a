// The live state diagrams ("Paski"): every group and detector of a connected controller as a
// row of narrow cells, one per received state, newest on the right. The history, markers and
// status texts live in TPaskiModel; this window feeds it from the console client and shows it.
#pragma once

#include "link/LiveWindow.h"
#include "link/PaskiModel.h"

class QLabel;
class QSpinBox;
class QSplitter;
class QToolButton;
class TPaskiGridWidget;

class TPaski2 : public TLiveWindow
{
    Q_OBJECT
public:
    TPaski2(TNetConsole2 *netConsole, QWidget *owner);
    ~TPaski2() override;

    const TPaskiModel &Model() const { return fModel; }
    TPaskiGridWidget *TopGrid() const { return fTopGrid; }
    TPaskiGridWidget *BottomGrid() const { return fBottomGrid; }
    QToolButton *PauseButton() const { return fPauseButton; }
    QToolButton *PeriodsButton() const { return fPeriodsButton; }
    QToolButton *TimeLinesButton() const { return fTimeLinesButton; }
    QSpinBox *WidthEdit() const { return fWidthEdit; }
    QSpinBox *HeightEdit() const { return fHeightEdit; }
    QSpinBox *CountEdit() const { return fCountEdit; }
    // "Błąd: ..." when the names could not be had; hidden otherwise.
    QLabel *MessageLabel() const { return fMessage; }
    QLabel *StatusPanel(TPaskiModel::TStatusPanel panel) const { return fStatus[panel]; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void NamesArrived(const TNamesInfo *names, const QString &error);
    void SampleReceived(const TControllerState &state);
    void UpdateCellSize();
    void UpdateMaxCount();
    void UpdateView();
    void SetMarkers(TPaskiModel::TMarkerButton button, int column);
    void UpdateStatusBar();
    void GridsChanged();

    TPaskiModel fModel;
    TPaskiGridWidget *fTopGrid;
    TPaskiGridWidget *fBottomGrid;
    QSplitter *fSplitter;
    QToolButton *fPauseButton;
    QToolButton *fPeriodsButton;
    QToolButton *fTimeLinesButton;
    QSpinBox *fWidthEdit;
    QSpinBox *fHeightEdit;
    QSpinBox *fCountEdit;
    QLabel *fMessage;
    QLabel *fStatus[TPaskiModel::StatusPanelCount];
    TDelegateHandle fOnControllerState = 0;
    bool fNamesRequested = false;
};
