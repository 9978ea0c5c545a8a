// The window "Detektory": names, kinds and attributes of the own detectors with their times in
// every program, the foreign detectors, and the pages built on detectors (queue channels,
// statistics, reporting points). Everything is edited on one working copy and stored together,
// or not at all, on "Zastosuj" or "OK".
#pragma once

#include "editing/detectors/DetectorsData.h"
#include "editing/detectors/DetectorsTableModels.h"
#include "widgets/SaveableForm.h"

class QPushButton;
class QTabBar;
class QTabWidget;
class QTableView;
class TCheckedCellDelegate;
class TDetectorsQueuesFrame;
class TDetectorsStatisticsFrame;
class TReportingPointsFrame;

class TfDetektory : public TSaveableForm
{
    Q_OBJECT

public:
    // Columns of the own grid.
    static constexpr int PositionColumn = TOwnDetectorsModel::PositionColumn;
    static constexpr int NameColumn = TOwnDetectorsModel::NameColumn;
    static constexpr int TypeColumn = TOwnDetectorsModel::TypeColumn;
    static constexpr int CountsColumn = TOwnDetectorsModel::CountsColumn;
    static constexpr int NegationColumn = TOwnDetectorsModel::NegationColumn;
    static constexpr int FaultColumn = TOwnDetectorsModel::FaultColumn;
    static constexpr int ExtColumn = TOwnDetectorsModel::ExtColumn;
    static constexpr int LengthColumn = TOwnDetectorsModel::LengthColumn;
    static constexpr int FirstTimeColumn = TOwnDetectorsModel::FirstTimeColumn;
    // Columns of the foreign grid.
    static constexpr int ControllerColumn = TForeignDetectorsModel::ControllerColumn;
    static constexpr int DescriptionColumn = TForeignDetectorsModel::DescriptionColumn;
    static constexpr int NumberColumn = TForeignDetectorsModel::NumberColumn;
    static constexpr int ForeignNameColumn = TForeignDetectorsModel::NameColumn;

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
    int Program() const { return fOwnModel->Program(); }
    bool WasStored() const { return fStored; }

    void MoveRow(int from, int to);
    void AddForeign();
    void RemoveForeign();

    // Colours of the own grid, also used by its header.
    static QColor PeriodHeaderColour(int period) // period 0..4
    {
        return TOwnDetectorsModel::PeriodHeaderColour(period);
    }
    static QColor PeriodDataColour(int period)
    {
        return TOwnDetectorsModel::PeriodDataColour(period);
    }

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
    bool fStored = false;
    QTabWidget *fPages;
    TOwnDetectorsModel *fOwnModel = nullptr;
    TForeignDetectorsModel *fForeignModel = nullptr;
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
