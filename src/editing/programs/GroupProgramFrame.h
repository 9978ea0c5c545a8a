// The page of a group program in "Kreator programów". "Fazy ruchu" edits the phases (groups,
// next-phase choices, options, hold times and code); "Funkcje sterowania grupami" edits, group
// by group, the twelve periods with their times and functions, the group's conditions and its
// coupled detectors. Everything is edited in the window's copy of the program; the window
// copies it into the project only when every page passed its checks.
#pragma once

#include "editing/programs/GroupProgramEditing.h"
#include "editing/usercode/ConditionEditorDialog.h"
#include "editing/usercode/ProgramEditorFrame.h"
#include "transitions/SafetyCheck.h"

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabBar;
class QTabWidget;
class QTableWidget;
class TProgramGrupowy;

class TfrFazy : public TProgramEditorFrame
{
    Q_OBJECT

public:
    // position: the program's place in the program list (shown in error headings).
    TfrFazy(QWidget *parent, TProject *project, TProgramGrupowy *program, int position);

    static const QString Caption;
    static const QString TooManyPhases;

    // Stores the current phase, its choices and options, the current group and its detectors
    // into the copy; false (after showing why) when a code text does not compile.
    bool StoreAll();
    bool ApplyOwnChecks() override { return StoreAll(); }
    // The phase's tab on "Fazy ruchu" and the group's row in its list.
    void ShowPlace(const TProgramPlace &place) override;

    int Faza() const { return fFaza; }
    int Grupa() const { return fGrupa; }

    void AddPhase();
    void RemovePhase();
    // "Detektory sprzężone": the dual-list chooser, refusing more than 32.
    void ChooseDetectors();

    // Columns of the periods grid.
    enum { ColLetter, ColLabel, ColT, ColFDet, ColFDetEdit, ColFZak, ColFZakEdit, PeriodColumns };
    // Columns of the choices grid.
    enum { ColWarunek, ColFaza, ColWarunekEdit, ChoiceColumns };
    // The four group texts.
    enum { TextFDetGlobalne, TextWarPrzedl, TextWarZatrzymania, TextBlokadaStartu, GroupTexts };

    QTabWidget *Pages() const { return fPages; }
    QTabBar *PhaseTabs() const { return fPhaseTabs; }
    QTabBar *GroupTabs() const { return fGroupTabs; }
    QPushButton *AddPhaseButton() const { return fAdd; }
    QPushButton *RemovePhaseButton() const { return fRemove; }
    QLineEdit *Description() const { return fOpis; }
    QGroupBox *PhaseGroupsBox() const { return fGroupsBox; }
    QListWidget *PhaseGroups() const { return fPhaseGroups; }
    QTableWidget *Choices() const { return fChoices; }
    QListWidget *PhaseOptionsList() const { return fOptions; }
    QPlainTextEdit *HoldCondition() const { return fWarPodtrzymania; }
    QPlainTextEdit *BeforeChoice() const { return fPrzed; }
    QPlainTextEdit *AfterChoice() const { return fPo; }
    QSpinBox *Tmin() const { return fTmin; }
    QSpinBox *Tmax() const { return fTmax; }
    QPushButton *TminFromIntergreen() const { return fTminMax; }
    QPushButton *TmaxLargest() const { return fTmaxMax; }
    QTableWidget *Periods() const { return fPeriods; }
    QPlainTextEdit *GroupText(int which) const { return fGroupTexts[size_t(which)]; }
    QListWidget *CoupledDetectors() const { return fDetectors; }
    QCheckBox *Multiple() const { return fMultiple; }
    QLabel *GroupNumber() const { return fGroupNumber; }
    QLabel *GroupType() const { return fGroupType; }
    QLabel *GroupName() const { return fGroupName; }
    // The look of period n (1-based) of the group shown.
    const TPeriodLook &PeriodLook(int n) const { return fLooks[size_t(n - 1)]; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Each page is built in a file of its own (GroupProgramPhasesPage,
    // GroupProgramGroupFunctionsPage).
    QWidget *buildPhasePage();
    QWidget *buildGroupPage();
    void Execute(int position);

    void LoadPhase();
    void BuildPhaseTabs();
    void LoadChoices();
    void AddChoiceRow(int row, const TWybor &choice, bool surplus);
    bool StorePhase();   // texts, times, groups and the three checked code texts
    bool StoreChoices(); // the grid, then each condition checked
    void StoreOptions();
    bool StorePhaseParts();
    void LoadGroup();
    void StoreGroup();
    void StoreDetectors();

    // True when text compiles (or nothing is checked); otherwise shows the errors.
    bool CheckText(const QString &name, TEditorKind kind, const TAnsiString &text,
                   const QString &message);
    void EditText(QPlainTextEdit *field, TEditorKind kind);
    void EditChoice(int row);
    void EditPeriodText(int row, int column);
    void closeCellEditors();
    void phaseTabChanged(int index);
    void pageChanged(int index);
    void groupTabChanged(int index);
    void choiceTargetChosen(int row);
    void markChanged() { SetHasChange(true); }
    // Marks the phases whose groups conflict on their tabs, and the current phase's members in
    // conflict in its list, as the list is checked now (before anything is stored).
    void updateSafetyMarks();

    TProgramGrupowy *pr;
    std::unique_ptr<TSafetyChecker> fChecker;
    int fProg = 0;
    int fFaza = 1;
    int fGrupa = 1;
    bool fOnPocz = false;
    bool fChangingTab = false;
    int fShownPage = 0;
    TPeriodStructure fLooks{};

    QTabWidget *fPages = nullptr;
    QPushButton *fAdd = nullptr;
    QPushButton *fRemove = nullptr;
    QTabBar *fPhaseTabs = nullptr;
    QWidget *fPhaseDetails = nullptr;
    QLineEdit *fOpis = nullptr;
    QGroupBox *fGroupsBox = nullptr;
    QListWidget *fPhaseGroups = nullptr;
    QTableWidget *fChoices = nullptr;
    QListWidget *fOptions = nullptr;
    QPlainTextEdit *fWarPodtrzymania = nullptr;
    QSpinBox *fTmin = nullptr;
    QSpinBox *fTmax = nullptr;
    QPushButton *fTminMax = nullptr;
    QPushButton *fTmaxMax = nullptr;
    QPlainTextEdit *fPrzed = nullptr;
    QPlainTextEdit *fPo = nullptr;

    QTabBar *fGroupTabs = nullptr;
    QWidget *fGroupDetails = nullptr;
    QLabel *fGroupNumber = nullptr;
    QLabel *fGroupType = nullptr;
    QLabel *fGroupName = nullptr;
    QTableWidget *fPeriods = nullptr;
    std::array<QPlainTextEdit *, GroupTexts> fGroupTexts{};
    QListWidget *fDetectors = nullptr;
    QCheckBox *fMultiple = nullptr;
};
