// The detectors window's page "Kolejki": queue channels counting vehicles between entry and exit
// loops. Loops are chosen with the detector chooser by name and kept as the detectors
// themselves, so renaming or moving a detector in the same window keeps the channel on it.
#pragma once

#include "editing/detectors/DetectorsFrame.h"

class QTableView;
class TColumnTableModel;

class TDetectorsQueuesFrame : public TDetectorsFrame
{
    Q_OBJECT

public:
    static constexpr int NameColumn = 0;
    static constexpr int InColumn = 1;
    static constexpr int OutColumn = 2;
    static constexpr int GroupColumn = 3;

    explicit TDetectorsQueuesFrame(TDetectorsData &data, QWidget *parent = nullptr);

    QString Save() override;
    QStringList Validate() const override;

    QTableView *Grid() const { return fGrid; }
    TColumnTableModel *Model() const { return fModel; }
    void AddRow();
    void RemoveCurrentRow();
    // Opens the chooser on an entry or exit cell.
    void ChooseLoops(int row, int column);
    void Refresh();

private:
    TColumnTableModel *fModel;
    QTableView *fGrid;
};
