// The options dialog of the SCATS import ("Import z pliku SCATS") and the main window's command
// "Z pliku XML201" that asks for the file, the options and runs the import.
#pragma once

#include "import/SCATSImport.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLineEdit;
class TProject;

class TSCATSImportWindow : public QDialog
{
    Q_OBJECT

public:
    explicit TSCATSImportWindow(QWidget *parent = nullptr);

    // The boxes and names as the user left them.
    TSCATSImportOptions Options() const;

    QCheckBox *GroupsBox() const { return fGroups; }
    QCheckBox *PhasesBox() const { return fPhases; }
    QCheckBox *TransitionsBox() const { return fTransitions; }
    QCheckBox *MatrixBox() const { return fMatrix; }
    QCheckBox *PhaseProgramBox() const { return fPhaseProgram; }
    QCheckBox *GroupProgramBox() const { return fGroupProgram; }
    QLineEdit *PhaseProgramName() const { return fPhaseProgramName; }
    QLineEdit *GroupProgramName() const { return fGroupProgramName; }

private:
    // Phases need groups, transitions need phases, the matrix needs groups; a phase import
    // always creates the phase program.
    void ApplyRules();

    QCheckBox *fGroups;
    QCheckBox *fPhases;
    QCheckBox *fTransitions;
    QCheckBox *fMatrix;
    QCheckBox *fPhaseProgram;
    QCheckBox *fGroupProgram;
    QLineEdit *fPhaseProgramName;
    QLineEdit *fGroupProgramName;
};

// Shows the dialog modally; true when closed with "Importuj". Tests replace it.
using TSCATSDialogRunner = std::function<bool(TSCATSImportWindow &)>;

// "Z pliku XML201": asks for the file, then runs SCATSImportFromFile. Errors are shown in the
// error box; the project is left as the import left it.
void SCATSImportCommand(QWidget *parent, TProject &project);

// The command after the file was chosen: load and check the file, refuse more groups than the
// project has in use (rc.IloscGrup), show the options and import on "Importuj". Returns true
// when the import ran; errors are shown in the error box and give false.
bool SCATSImportFromFile(QWidget *parent, TProject &project, const QString &fileName,
                         const TSCATSDialogRunner &runDialog = {});
