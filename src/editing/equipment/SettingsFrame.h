// The page "Ustawienia": coordination role with its sub-page, lamp dimming, traffic-count
// aggregation, push-button type, police panel and the fixed signal times. Works on copies of
// the values until Save stores them into the project and the settings block.
#pragma once

#include "model/Project.h"
#include "widgets/SaveableFrame.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;
class QVBoxLayout;
class TRadioGroupWidget;

class TSettingsFrame : public TSaveableFrame
{
    Q_OBJECT

public:
    explicit TSettingsFrame(TProject &project, QWidget *parent = nullptr);

    void Save() override;

    // The fixed signal times, in the order of the controls.
    enum TSignalTime {
        KolowaRY,
        KolowaY,
        PieszaGB,
        RowerGB,
        ZoltaMigY,
        Kolowa2RY,
        Kolowa2Y,
        Kolowa2GB,
        TramwajGB,
        SignalTimeCount
    };

    TRadioGroupWidget *Aggregation() const { return fAggregation; }
    TRadioGroupWidget *PushButton() const { return fPushButton; }
    QCheckBox *PoliceYellowFlash() const { return fPoliceYellowFlash; }
    QCheckBox *PoliceAllRed() const { return fPoliceAllRed; }
    QCheckBox *PoliceDark() const { return fPoliceDark; }
    QCheckBox *PoliceOnScreen() const { return fPoliceOnScreen; }
    QSpinBox *SignalTime(TSignalTime which) const { return fSignalTimes[which]; }
    TRadioGroupWidget *DimmingMode() const { return fDimmingMode; }
    QComboBox *City() const { return fCity; }
    QSpinBox *OnCorrection() const { return fOnCorrection; }
    QSpinBox *OffCorrection() const { return fOffCorrection; }
    QComboBox *Role() const { return fRole; }
    QCheckBox *CentralControl() const { return fCentralControl; }
    QCheckBox *DataExchange() const { return fDataExchange; }
    // The sub-page of the chosen role; nullptr when it could not be shown.
    TSaveableFrame *RolePage() const { return fRolePage; }

private:
    QWidget *CreateAggregation();
    QWidget *CreatePushButton();
    QWidget *CreatePolicePanel();
    QWidget *CreateSignalTimes();
    QWidget *CreateDimming();
    QWidget *CreateCoordination();
    void LoadFromModel();
    void ConnectChanges();
    void ChangeRole(int role);
    void ShowRolePage(int role);
    void UpdateCityVisibility();

    TCoordination fCoordination; // working copy edited by the role sub-page
    int fShownRole = -1;
    TSaveableFrame *fRolePage = nullptr;

    TRadioGroupWidget *fAggregation;
    TRadioGroupWidget *fPushButton;
    QCheckBox *fPoliceYellowFlash;
    QCheckBox *fPoliceAllRed;
    QCheckBox *fPoliceDark;
    QCheckBox *fPoliceOnScreen;
    std::array<QSpinBox *, SignalTimeCount> fSignalTimes{};
    TRadioGroupWidget *fDimmingMode;
    QLabel *fCityLabel;
    QComboBox *fCity;
    QSpinBox *fOnCorrection;
    QSpinBox *fOffCorrection;
    QComboBox *fRole;
    QCheckBox *fCentralControl;
    QCheckBox *fDataExchange;
    QVBoxLayout *fRolePageLayout;
};
