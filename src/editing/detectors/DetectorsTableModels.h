// The two detector grids of "Detektory" as table models over the window's working copy: which
// columns there are, what every cell shows for each role, what an edit writes and which typed
// texts are refused with what message. They hold no rows of their own, so the window's other
// pages and its store always see what the grids show.
#pragma once

#include "editing/detectors/DetectorsData.h"

#include <QAbstractTableModel>
#include <QColor>

// Own detectors: position, name and attributes, then O, P and N of five periods in the program
// chosen below the grid. An empty list still shows one row, neither readable nor editable.
class TOwnDetectorsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int PositionColumn = 0;
    static constexpr int NameColumn = 1;
    static constexpr int TypeColumn = 2;
    static constexpr int CountsColumn = 3;
    static constexpr int NegationColumn = 4;
    static constexpr int FaultColumn = 5;
    static constexpr int ExtColumn = 6;
    static constexpr int LengthColumn = 7;
    static constexpr int FirstTimeColumn = 8; // O1, P1, N1, ... O5, P5, N5
    static constexpr int ColumnCount = FirstTimeColumn + TDetectorsData::TimeColumns;

    explicit TOwnDetectorsModel(TDetectorsData &data, QObject *parent = nullptr);

    // Position in the program list of the program whose times the time columns show.
    int Program() const { return fProgram; }
    void SetProgram(int k);
    // The rows' content changed outside the model (a row moved).
    void RefreshAll();

    // Period 0..4 of a time column, and the colours of its header and cells.
    static int PeriodOf(int column);
    static QColor PeriodHeaderColour(int period);
    static QColor PeriodDataColour(int period);
    // Why a text typed into the column is refused, empty when it is taken.
    static QString Refusal(int column, const QString &text);
    // The entries of a column edited by a list (the cell's edit value is the position in it);
    // empty for the other columns.
    QStringList Choices(int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    // False when the value is refused or changes nothing.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

Q_SIGNALS:
    // After every accepted edit.
    void edited();

private:
    bool IsRow(int r) const { return r >= 0 && r < fData.RowCount(); }
    QVariant AttributeData(const TDetektor &d, int column, int role) const;
    bool SetAttribute(TDetektor &d, int column, const QVariant &value, int role);

    TDetectorsData &fData;
    int fProgram = 0;
};

// Foreign detectors: the cooperating controller chosen from its list, its description, and the
// detector's number and name in it. An empty list still shows one row, as in the own grid.
class TForeignDetectorsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int ControllerColumn = 1;
    static constexpr int DescriptionColumn = 2;
    static constexpr int NumberColumn = 3;
    static constexpr int NameColumn = 4;
    static constexpr int ColumnCount = 5;

    explicit TForeignDetectorsModel(TDetectorsData &data, QObject *parent = nullptr);

    // Rows were added or removed.
    void Reload();

    static QString Refusal(int column, const QString &text);
    QStringList Choices(int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

Q_SIGNALS:
    void edited();

private:
    bool IsRow(int r) const { return r >= 0 && r < fData.Foreign.size(); }

    TDetectorsData &fData;
};
