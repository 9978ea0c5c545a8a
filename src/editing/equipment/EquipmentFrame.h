// The page "Wyposażenie": cabinet type, the modules in the cabinet's slots and the number of
// virtual groups, edited on a working copy until Save.
#pragma once

#include "editing/equipment/EquipmentData.h"
#include "widgets/SaveableFrame.h"

class QComboBox;
class QSpinBox;
class TCasketFrame;

class TEquipmentFrame : public TSaveableFrame
{
    Q_OBJECT

public:
    explicit TEquipmentFrame(TProject &project, QWidget *parent = nullptr);

    // Writes the page into the project and rebuilds groups, detectors and 24 V outputs.
    void Save() override;

    TEquipmentData &Data() { return fData; }
    TCasketFrame *Casket() const { return fCasket; }
    QComboBox *CasketType() const { return fCasketType; }
    QSpinBox *VirtualGroups() const { return fVirtualGroups; }

private:
    void ChangeCasketType(int index);

    TEquipmentData fData;
    QComboBox *fCasketType;
    QSpinBox *fVirtualGroups;
    TCasketFrame *fCasket;
};
