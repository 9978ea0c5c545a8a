// The window "Detektory": names, kinds and attributes of the own detectors with their times in
// every program, the foreign detectors, and the pages built on detectors (queue channels,
// statistics, reporting points). Everything is edited on one working copy and stored together,
// or not at all, on "Zastosuj" or "OK".
#pragma once

#include "editing/detectors/DetectorsData.h"
#include "widgets/SaveableForm.h"

class QPushButton;
class QTabBar;
class QTabWidget;
class QTableView;
class TCheckedCellDelegate;
class TDetectorsQueuesFrame;
class TDetectorsStatisticsFrame;
class TColumnTableModel;
class TReportingPointsFrame;

class TfDetektory : public TSaveableForm
{
    Q_OBJECT

public:
    // Columns of the own grid.
    static constexpr int PositionColumn = 0;
    static constexpr int NameColumn = 1;
    static constexpr int TypeColumn = 2;
    static constexpr int CountsColumn = 3;
    static constexpr int NegationColumn = 4;
    static constexpr int FaultColumn = 5;
    static constexpr int ExtColumn = 6;
    static constexpr int LengthColumn = 7;
    static constexpr int FirstTimeColumn = 8; // O1, P1, N1, ... O5, P5, N5
    // Columns of the foreign grid.
    static constexpr int ControllerColumn = 1;
    static constexpr int DescriptionColumn = 2;
    static constexpr int NumberColumn = 3;
    static constexpr int ForeignNameColumn = 4;

    explicit TfDetektory(TProject &project, QWidget *parent = nullptr);
    ~TfDetektory() override;

    TDetectorsData &Data() { return fData; }
    QTabWidget *Pages() const { return fPages; }
    QTableView *OwnGrid() const { return fOwn; }
    QTableView *ForeignGrid() const { return fForeign; }
    QTabBar *ProgramTabs() const { return fPrograms; }
    QPushButton *AddForeignButton() const { return fAddForeign; }
    QPushButton *RemoveForeignButton() const { return fRemoveForeign; }
    TDetectorsQueuesFrame *QueuesFrame() const { return fQueues; }
    TDetectorsStatisticsFrame *StatisticsFrame() const { return fStatistics; }
    TReportingPointsFrame *PointsFrame() const { return fPoints; }
    // Position in the program list of the program whose times the grid shows.
    int Program() const { return fProgr; }
    bool WasStored() const { return fStored; }

    void MoveRow(int from, int to);
    void AddForeign();
    void RemoveForeign();

    // Colours of the own grid, also used by its header.
    static QColor PeriodHeaderColour(int period); // period 0..4
    static QColor PeriodDataColour(int period);

protected:
    void Store() override;
    QString CancelQuestion() const override;

private:
    QWidget *BuildOwnPage();
    QWidget *BuildForeignPage();
    void ProgramChosen(int k);
    void ShowProgram(int k);
    void ForeignChanged();

    TDetectorsData fData;
    int fProgr = 0;
    bool fStored = false;
    QTabWidget *fPages;
    TColumnTableModel *fOwnModel = nullptr;
    TColumnTableModel *fForeignModel = nullptr;
    QTableView *fOwn = nullptr;
    QTableView *fForeign = nullptr;
    QTabBar *fPrograms = nullptr;
    TCheckedCellDelegate *fTimeDelegate = nullptr;
    QPushButton *fAddForeign = nullptr;
    QPushButton *fRemoveForeign = nullptr;
    TDetectorsQueuesFrame *fQueues;
    TDetectorsStatisticsFrame *fStatistics;
    TReportingPointsFrame *fPoints;
};

// Opens the window modally for the current project; true when something was stored.
bool ShowDetectorsWindow(QWidget *parent);
