// "Naruszenia bezpieczeństwa": what stands between an unsafe project and a package, a C file or
// a controller. Lists the check's findings; "Anuluj" (the default, Enter and Escape) stops the
// command, "Kontynuuj mimo to" lets it go on.
#pragma once

#include "transitions/SafetyCheck.h"

#include <QDialog>

#include <vector>

class QPushButton;
class QTreeView;
class TSafetyFindingsModel;

class TSafetyGateDialog : public QDialog
{
    Q_OBJECT

public:
    TSafetyGateDialog(std::vector<TSafetyViolation> findings, const TProgramy &programs,
                      QWidget *parent = nullptr);

    TSafetyFindingsModel *Model() const { return fModel; }
    QTreeView *View() const { return fView; }
    QPushButton *CancelButton() const { return fCancel; }
    QPushButton *ContinueButton() const { return fContinue; }

private:
    TSafetyFindingsModel *fModel;
    QTreeView *fView;
    QPushButton *fCancel;
    QPushButton *fContinue;
};

// Runs the check on the open project; true when it is clean or the user chose "Kontynuuj mimo
// to" in the window that lists the findings.
bool ConfirmSafeToExport(QWidget *parent);
