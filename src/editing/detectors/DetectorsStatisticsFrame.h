// The detectors window's page "Statystyka": statistics channels measuring vehicles between two
// loops on one module, and the vehicle categories by length.
#pragma once

#include "editing/detectors/DetectorsFrame.h"

class QTableView;
class TColumnTableModel;

class TDetectorsStatisticsFrame : public TDetectorsFrame
{
    Q_OBJECT

public:
    static constexpr int NameColumn = 0;
    static constexpr int FirstColumn = 1;
    static constexpr int SecondColumn = 2;
    static constexpr int DistanceColumn = 3;
    static constexpr int CategoryNameColumn = 1;
    static constexpr int ThresholdColumn = 2;

    explicit TDetectorsStatisticsFrame(TDetectorsData &data, QWidget *parent = nullptr);

    QString Save() override;
    QStringList Validate() const override;

    QTableView *Channels() const { return fChannels; }
    QTableView *Categories() const { return fCategories; }
    void AddChannel();
    void RemoveChannel();
    void AddCategory();
    void RemoveCategory();
    void MoveCategory(int from, int to);
    void Refresh();

private:
    TColumnTableModel *fChannelModel;
    TColumnTableModel *fCategoryModel;
    QTableView *fChannels;
    QTableView *fCategories;
};
