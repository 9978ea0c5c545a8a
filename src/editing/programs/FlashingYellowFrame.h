// The page of the flashing-yellow program in "Kreator programów": which signal groups flash
// amber and the exit sequence times. Both belong to the tables, not to the program, so the page
// edits its own copy of them and writes it only when the window stores every page.
#pragma once

#include "editing/programs/FlashingYellowEditing.h"
#include "editing/usercode/ProgramEditorFrame.h"

class QListWidget;
class QPushButton;
class QSpinBox;

class TfrZM : public TProgramEditorFrame
{
    Q_OBJECT

public:
    TfrZM(QWidget *parent, TProject *project, TProgram *program);

    const TFlashingYellowCopy &Copy() const { return fCopy; }
    void Save(TProgram *dest) override;

    QListWidget *GroupList() const { return fGroups; }
    QSpinBox *RedTime() const { return fRed; }
    QSpinBox *FlashingTime() const { return fFlashing; }
    QPushButton *IntergreenButton() const { return fTMZ; }
    QPushButton *DefaultsButton() const { return fDefaults; }

private:
    void UpdateView();

    TFlashingYellowCopy fCopy;
    QListWidget *fGroups = nullptr;
    QSpinBox *fRed = nullptr;
    QSpinBox *fFlashing = nullptr;
    QPushButton *fTMZ = nullptr;
    QPushButton *fDefaults = nullptr;
};
