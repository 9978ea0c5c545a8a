// The window "Wyposażenie sprzętowe": what is in the controller cabinet and the controller-wide
// settings, on two pages that work on copies until "Zastosuj" or "OK" stores them. Storing
// rebuilds the groups, detectors and 24 V outputs from the modules and marks the project
// changed, so that closing the program asks to save the edit.
#pragma once

#include <QDialog>

class QAbstractButton;
class QDialogButtonBox;
class QTabWidget;
class TEquipmentFrame;
class TProject;
class TSaveableFrame;
class TSettingsFrame;

class TEquipmentWindow : public QDialog
{
    Q_OBJECT

public:
    explicit TEquipmentWindow(TProject &project, QWidget *parent = nullptr);

    // Stores every page in page order; false (after showing the error) when the model refused.
    bool Apply();
    bool IsModified() const;

    TEquipmentFrame *EquipmentPage() const { return fEquipment; }
    TSettingsFrame *SettingsPage() const { return fSettings; }
    QTabWidget *Pages() const { return fPages; }
    QAbstractButton *OkButton() const;
    QAbstractButton *ApplyButton() const;
    QAbstractButton *CancelButton() const;

    void accept() override;
    void reject() override;

private:
    void UpdateCaption();

    TEquipmentFrame *fEquipment;
    TSettingsFrame *fSettings;
    QList<TSaveableFrame *> fFrames; // in page order
    QTabWidget *fPages;
    QDialogButtonBox *fButtons;
};

// Opens the window modally for the current project. True when it was closed with "OK"; the
// caller then marks the equipment step of the guided sequence done.
bool ShowEquipmentWindow(QWidget *parent);
