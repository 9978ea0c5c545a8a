// The page "Wyposażenie": cabinet type, the modules in the cabinet's slots and the number of
// virtual groups, edited on a working copy until Save. Modules at addresses the cabinet type
// has no slot for (a project from a larger cabinet or another tool) are listed under the
// drawing, where they can be removed.
#pragma once

#include "editing/equipment/EquipmentData.h"
#include "widgets/SaveableFrame.h"

class QComboBox;
class QGroupBox;
class QListWidget;
class QPushButton;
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
    // The modules the cabinet type has no slot for, one entry each (hidden when there are none),
    // and the button that removes the selected ones.
    QGroupBox *WithoutSlotBox() const { return fWithoutSlotBox; }
    QListWidget *WithoutSlot() const { return fWithoutSlot; }
    QPushButton *RemoveWithoutSlot() const { return fRemoveWithoutSlot; }

    // Removes the modules selected in the list of modules without a slot.
    void RemoveSelectedWithoutSlot();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ChangeCasketType(int index);
    void ShowWithoutSlot();

    TEquipmentData fData;
    QComboBox *fCasketType;
    QSpinBox *fVirtualGroups;
    TCasketFrame *fCasket;
    QGroupBox *fWithoutSlotBox;
    QListWidget *fWithoutSlot;
    QPushButton *fRemoveWithoutSlot;
};
