// The detectors window's page "Punkty meldunkowe": the reporting points (numbered posts) the
// controller reports to the traffic centre.
#pragma once

#include "editing/detectors/DetectorsFrame.h"

class QTableView;
class TColumnTableModel;

class TReportingPointsFrame : public TDetectorsFrame
{
    Q_OBJECT

public:
    static constexpr int NumberColumn = 0;
    static constexpr int NameColumn = 1;
    static constexpr int DescriptionColumn = 2;

    explicit TReportingPointsFrame(TDetectorsData &data, QWidget *parent = nullptr);

    QString Save() override;
    QStringList Validate() const override;

    QTableView *Grid() const { return fGrid; }
    void AddRow();
    void RemoveCurrentRow();

private:
    TColumnTableModel *fModel;
    QTableView *fGrid;
};
