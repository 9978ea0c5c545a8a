// The page of "Kreator programów" that edits a phase-group program or the entry program: the
// phases as tabs, each phase's texts, options, period times, detectors and next-phase
// conditions, and the transitions between phases either as a grid of all destinations or as
// the timing diagram of one transition. Every edit goes into the program copy at once; the
// rules live in PhaseGroupEditing.
#pragma once

#include "editing/usercode/ProgramEditorFrame.h"
#include "model/AnsiText.h"
#include "widgets/RefusalNoteWidget.h"

#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QStackedWidget;
class QTabBar;
class QTableView;
class QTableWidget;
class TPhaseTransitionGridModel;
class TProgramFazowoGrupowy;
class TSafetyChecker;
class TStripesControl;
class TStripesLegend;
class TTabListButton;
class TTransitionBuilder;

enum TEditorType { etGrid = 0, etStripes = 1 };

class TProgFazFrame : public TProgramEditorFrame
{
    Q_OBJECT

public:
    // program must be a phase-group program (or the entry program); one without phases gets 2.
    TProgFazFrame(QWidget *parent, TProject &project, TProgram &program);
    ~TProgFazFrame() override;

    // Stores the copy without the targets beyond the phase count, which the grid shows empty.
    void Save(TProgram *dest) override;

    TProgramFazowoGrupowy &Program() const { return *fProgram; }
    int CurrentPhase() const { return fCurrentPhase; }
    int DestPhase() const { return fDestPhase; }
    TEditorType EditorType() const { return fEditorType; }

    // The commands, as their buttons run them.
    void AddPhase();
    void RemovePhase();
    void SelectPhase(int phase);
    void SetDestPhase(int phase);
    void SetEditorType(TEditorType type);
    void ChooseDetectors();
    void Optimum();
    void MoveLeft();
    void SetStartDefaults();
    void EditCondition(int row);
    // Refreshes everything from the program copy.
    void UpdateView();
    // The phase's tab, the destination (in the grid its column, in the diagram the one shown)
    // and the group's row.
    void ShowPlace(const TProgramPlace &place) override;

    QTabBar *Tabs() const { return fTabs; }
    TTabListButton *PhaseList() const { return fPhaseList; }
    QPushButton *AddButton() const { return fAdd; }
    QPushButton *RemoveButton() const { return fRemove; }
    QLineEdit *Description() const { return fDescription; }
    QLineEdit *ConditionField(int i) const { return fConditionFields[size_t(i)]; }
    QTableWidget *Conditions() const { return fConditions; }
    QListWidget *Detectors() const { return fDetectors; }
    QTableWidget *Periods() const { return fPeriods; }
    QCheckBox *Option(int i) const { return fOptions[size_t(i)]; }
    QGroupBox *StartBox() const { return fStartBox; }
    QSpinBox *StartField(int i) const { return fStartFields[size_t(i)]; }
    QCheckBox *GraphicEditor() const { return fGraphic; }
    QTableView *Grid() const { return fGrid; }
    TPhaseTransitionGridModel *GridModel() const { return fGridModel; }
    TStripesControl *EditorStripes() const { return fStripes; }
    QComboBox *Destination() const { return fDestination; }
    QLabel *NoDiagram() const { return fNoDiagram; }
    QSpinBox *StripeHeight() const { return fHeight; }
    QSpinBox *StripeWidth() const { return fWidth; }
    QSpinBox *StripeGap() const { return fGap; }
    QCheckBox *StripeGrid() const { return fShowGrid; }
    QCheckBox *StripeFit() const { return fFit; }
    TStripesLegend *StripeLegend() const { return fLegend; }
    QScrollArea *StripesArea() const { return fStripesArea; }
    QFrame *RefusalNote() const { return fRefusal; }
    QString RefusalTitle() const;
    QString RefusalText() const;

    // Shows the balloon of a refused value under a cell of view.
    void ShowRefusal(const QRect &cell, QWidget *view);
    void HideRefusal();

private:
    // Each page is built in a file of its own (PhaseGroupPhasesPage, PhaseGroupTransitionsPage).
    QWidget *buildPhasePage();
    QFormLayout *buildPhaseTexts(QWidget *page);
    QWidget *buildTransitionPage();
    void closeEditors();
    void rebuildTabs();
    void fillConditions();
    void fillDetectors();
    void fillPeriods();
    void updateEditorStripes();
    // The diagram's second width and signal height so that it fills the area it is shown in.
    void fitStripes();
    void showEditor();
    void layoutGrid();
    void conditionTargetChosen(int row, int target);
    void conditionTextEdited(int row);
    void conditionMoved(int from, int to);
    void periodEdited(int column);
    void holdTimeMoved(int index);
    void reloadConditionsLater();
    // The safety marks outside the grid (its model keeps its own): the phase tabs and the
    // diagram's pairs, with their tool tips.
    void updateSafetyMarks();

    TProgramFazowoGrupowy *fProgram;
    std::unique_ptr<TTransitionBuilder> fBuilder;
    std::unique_ptr<TSafetyChecker> fChecker;
    int fCurrentPhase = 1;
    int fDestPhase = 2;
    TEditorType fEditorType = etGrid;
    bool fChangingTabIndex = false;
    bool fConditionsPending = false;

    QTabBar *fTabs = nullptr;
    TTabListButton *fPhaseList = nullptr;
    QPushButton *fAdd = nullptr;
    QPushButton *fRemove = nullptr;
    QLineEdit *fDescription = nullptr;
    std::array<QLineEdit *, 3> fConditionFields{};
    QTableWidget *fConditions = nullptr;
    QListWidget *fDetectors = nullptr;
    QTableWidget *fPeriods = nullptr;
    std::array<QCheckBox *, 5> fOptions{};
    QGroupBox *fStartBox = nullptr;
    std::array<QSpinBox *, 3> fStartFields{}; // red, amber, flashing amber
    QCheckBox *fGraphic = nullptr;
    QStackedWidget *fEditors = nullptr;
    QTableView *fGrid = nullptr;
    TPhaseTransitionGridModel *fGridModel = nullptr;
    QComboBox *fDestination = nullptr;
    QPushButton *fOptimum = nullptr;
    QPushButton *fLeft = nullptr;
    QSpinBox *fHeight = nullptr;
    QSpinBox *fWidth = nullptr;
    QSpinBox *fGap = nullptr;
    QCheckBox *fShowGrid = nullptr;
    QCheckBox *fFit = nullptr;
    TStripesLegend *fLegend = nullptr;
    bool fFitting = false;
    QScrollArea *fStripesArea = nullptr;
    TStripesControl *fStripes = nullptr;
    QLabel *fNoDiagram = nullptr;
    TRefusalNote *fRefusal = nullptr;
};

// The editor frame of a phase-group or entry program copy at a position of the program list;
// nullptr for a program of another kind.
TProgramEditorFrame *CreatePhaseGroupFrame(QWidget *parent, TProject &project, TProgram &copy,
                                           int position);
