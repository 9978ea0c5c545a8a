// The window "Wyposażenie sprzętowe": what is in the controller cabinet and the controller-wide
// settings, on two pages that work on copies until "Zastosuj" or "OK" stores them. Storing
// rebuilds the groups, detectors and 24 V outputs from the modules and marks the project
// changed, so that closing the program asks to save the edit.
#pragma once

#include "widgets/SaveableForm.h"

class QTabWidget;
class TEquipmentFrame;
class TProject;
class TSaveableFrame;
class TSettingsFrame;

class TEquipmentWindow : public TSaveableForm
{
    Q_OBJECT

public:
    explicit TEquipmentWindow(TProject &project, QWidget *parent = nullptr);

    // The pages keep their own change flags.
    bool IsModified() const override;

    TEquipmentFrame *EquipmentPage() const { return fEquipment; }
    TSettingsFrame *SettingsPage() const { return fSettings; }
    QTabWidget *Pages() const { return fPages; }

protected:
    // Stores every page in page order.
    void Store() override;

private:
    TEquipmentFrame *fEquipment;
    TSettingsFrame *fSettings;
    QList<TSaveableFrame *> fFrames; // in page order
    QTabWidget *fPages;
};

// Opens the window modally for the current project. True when it was closed with "OK"; the
// caller then marks the equipment step of the guided sequence done.
bool ShowEquipmentWindow(QWidget *parent);
