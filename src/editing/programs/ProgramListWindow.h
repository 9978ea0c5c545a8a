// The window "Programy": the project's signal programs with their number, name, cycle, offset,
// coordination and the failure and SOTU marks, the weekly schedule that switches between them
// and the schedule switching function. Everything is edited on one working copy and stored
// together, or not at all, on "Zastosuj" or "OK".
#pragma once

#include "editing/programs/ProgramListData.h"
#include "editing/programs/ProgramListTableModels.h"
#include "widgets/SaveableForm.h"

#include <functional>
#include <memory>
#include <optional>

class QPushButton;
class QTabWidget;
class QTableView;
class TCheckedCellDelegate;
class TfrEditor;

// The window's own dialogs ("Nowy program", "Usuwanie programu") are asked through this seam,
// so that tests answer them without a modal loop.
class TProgramListQuestions
{
public:
    virtual ~TProgramListQuestions() = default;
    // The kind chosen in "Nowy program", nothing when it was cancelled.
    virtual std::optional<int> NewProgramType(QWidget *parent) = 0;
    // True when the schedule rows using the program being removed are to go with it.
    virtual bool RemoveScheduleRows(QWidget *parent) = 0;
};

// Installs another implementation and returns the previous one; the dialogs are the default.
std::unique_ptr<TProgramListQuestions>
SetProgramListQuestions(std::unique_ptr<TProgramListQuestions> questions);

class TfProgramy : public TSaveableForm
{
    Q_OBJECT

public:
    // Columns of the programs table.
    static constexpr int NrColumn = TProgramsTableModel::NrColumn;
    static constexpr int NumerColumn = TProgramsTableModel::NumerColumn;
    static constexpr int NazwaColumn = TProgramsTableModel::NazwaColumn;
    static constexpr int TypColumn = TProgramsTableModel::TypColumn;
    static constexpr int CyklColumn = TProgramsTableModel::CyklColumn;
    static constexpr int OffsetColumn = TProgramsTableModel::OffsetColumn;
    static constexpr int KoordynacjaColumn = TProgramsTableModel::KoordynacjaColumn;
    static constexpr int AwaryjnyColumn = TProgramsTableModel::AwaryjnyColumn;
    static constexpr int SOTUColumn = TProgramsTableModel::SOTUColumn;
    static constexpr int ProgramColumnCount = TProgramsTableModel::ColumnCount;
    static constexpr int ScheduleColumnCount = TScheduleTableModel::ColumnCount;

    explicit TfProgramy(TProject &project, QWidget *parent = nullptr);
    ~TfProgramy() override;

    TProgramListData &Data() { return fData; }
    QTableView *ProgramsGrid() const { return fPrograms; }
    QTableView *ScheduleGrid() const { return fSchedule; }
    QTabWidget *SchedulePages() const { return fPages; }
    TfrEditor *FunctionEditor() const { return fScheduleFunctionEditor; }
    QPushButton *AddButton() const { return fAdd; }
    QPushButton *RemoveButton() const { return fRemove; }
    QPushButton *CloneButton() const { return fClone; }
    QPushButton *AddScheduleButton() const { return fAddSchedule; }
    QPushButton *RemoveScheduleButton() const { return fRemoveSchedule; }
    bool WasStored() const { return fStored; }
    // Called after every successful store, while the window stays open too.
    void SetOnStored(std::function<void()> onStored) { fOnStored = std::move(onStored); }

    // The commands, as the buttons run them, on the selected rows.
    void AddProgram();
    void RemoveProgram();
    void CloneProgram();
    void AddScheduleRow();
    void RemoveScheduleRow();
    // A table row dragged onto another; false when the move is not allowed.
    bool MoveProgram(int from, int to);
    // A day's header dropped onto another day (0 = Monday).
    bool CopyDay(int from, int to);

    static QString DayName(int day);

protected:
    void Store() override;

private:
    QWidget *BuildProgramsArea();
    QWidget *BuildScheduleArea();
    void ProgramsChanged();
    void SelectionChanged();
    int SelectedProgram() const;

    TProgramListData fData;
    bool fStored = false;
    std::function<void()> fOnStored;
    QTableView *fPrograms = nullptr;
    TProgramsTableModel *fProgramsModel = nullptr;
    TCheckedCellDelegate *fNameDelegate = nullptr;
    TCheckedCellDelegate *fNumberDelegate = nullptr;
    QTableView *fSchedule = nullptr;
    TScheduleTableModel *fScheduleModel = nullptr;
    TCheckedCellDelegate *fTimeDelegate = nullptr;
    QTabWidget *fPages = nullptr;
    TfrEditor *fScheduleFunctionEditor = nullptr;
    QPushButton *fAdd = nullptr;
    QPushButton *fRemove = nullptr;
    QPushButton *fClone = nullptr;
    QPushButton *fAddSchedule = nullptr;
    QPushButton *fRemoveSchedule = nullptr;
};

// Opens the window modally for the current project; onStored runs after every successful store.
// True when something was stored.
bool ShowProgramListWindow(QWidget *parent, std::function<void()> onStored = {});
