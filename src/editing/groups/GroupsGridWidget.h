// The two grids of the groups window: the own groups (one row per output channel, descriptions
// that can be dragged to another row, two header rows, colour bands of four rows) and the
// foreign groups. Both are table views over the window's TGroupsData.
#pragma once

#include "editing/groups/GroupsData.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QTableView>

class TGroupsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    TGroupsModel(TGroupsData &data, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void Reload();
    // Moves the description of a row (0-based) to another row.
    void MoveRow(int from, int to);

Q_SIGNALS:
    // An entry the cell refused (the window beeps).
    void refused();

private:
    TGroupsData &fData;
};

class TForeignGroupsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum { ColSterownik, ColOpis, ColGrupa, ColNazwa, ColumnCount };

    TForeignGroupsModel(TGroupsData &data, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void Reload();

private:
    TGroupsData &fData;
};

// The own groups grid: the two header rows, the drop-downs and masks of the cells, and rows
// moved by dragging their header.
class TGroupsGrid : public QTableView
{
    Q_OBJECT

public:
    TGroupsGrid(TGroupsData &data, QWidget *parent = nullptr);
    TGroupsModel *Model() const { return fModel; }
    void CommitEdit();

private:
    TGroupsModel *fModel;
};

class TForeignGroupsGrid : public QTableView
{
    Q_OBJECT

public:
    TForeignGroupsGrid(TGroupsData &data, QWidget *parent = nullptr);
    TForeignGroupsModel *Model() const { return fModel; }
    void CommitEdit();

private:
    TForeignGroupsModel *fModel;
};

// The colour of an own-group cell: bands of four rows alternate, the lamp columns in their
// lamp's colour. row is 0-based.
QColor GroupCellColour(int row, int column);
