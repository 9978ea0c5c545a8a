// The intersection map of a connected controller, animated with its live state
// ("Mapa skrzyżowania"): detectors are forced by clicking them, and the controller's detectors
// can be put in manual mode, which is requested again periodically while it lasts.
#pragma once

#include "link/CrossMap.h"
#include "link/LiveWindow.h"

class QCheckBox;
class QLabel;
class QPushButton;
class TCrossMapPanel;

class TMapWindow : public TLiveWindow
{
    Q_OBJECT
public:
    // How often manual mode is requested again while it is on, in milliseconds.
    static constexpr int DefaultRepeatPeriod = 50000;

    TMapWindow(TNetConsole2 *netConsole, QWidget *owner);
    ~TMapWindow() override;

    void SetRepeatPeriod(int ms) { fRepeatPeriod = ms; }
    bool RepeatArmed() const;

    TCrossMapPanel *MapPanel() const { return fPanel; }
    QCheckBox *DetectorNamesCheckBox() const { return fDetectorNames; }
    QCheckBox *GroupNamesCheckBox() const { return fGroupNames; }
    QCheckBox *ManualDetectorsCheckBox() const { return fManual; }
    QPushButton *TurnOnAllDetectorsButton() const { return fTurnOnAll; }
    QPushButton *TurnOffAllDetectorsButton() const { return fTurnOffAll; }
    // Why the map could not be had; hidden otherwise.
    QLabel *MessageLabel() const { return fMessage; }
    QLabel *StatusPanel(int index) const { return fStatus[index]; }
    bool MapLoaded() const { return fMapLoaded; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void ConnectionChanged(TConnectionState state) override;

private:
    void MapArrived(const QString &map, const QString &error);
    void MapLoadedEvent();
    void StateReceived(const TControllerState &state);
    void LayersChanged();
    void ElementClicked(const TCMElement *element);
    void ManualClicked(bool manual);
    void SetManualDetectors(bool manual);
    void ManualReplied(bool manual, const QString &error);
    void Stop();

    TCrossMapPanel *fPanel;
    QCheckBox *fDetectorNames;
    QCheckBox *fGroupNames;
    QCheckBox *fManual;
    QPushButton *fTurnOnAll;
    QPushButton *fTurnOffAll;
    QLabel *fMessage;
    QLabel *fStatus[3];

    TCrossMapState fCurrentState;
    bool fMapLoaded = false;
    bool fMapRequested = false;
    bool fStopped = false;
    TDelegateHandle fOnControllerState = 0;
    quint32 fRepeatTimeout = 0;
    int fRepeatPeriod = DefaultRepeatPeriod;
    // A mode request awaiting its reply; replies to older requests are ignored.
    bool fModePending = false;
    quint64 fModeRequest = 0;
};
