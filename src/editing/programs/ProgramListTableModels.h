// The two grids of "Programy" as table models over the program list's working copy: the
// programs table and the weekly schedule. They say which columns there are, what every cell
// shows for each role, what an edit writes, which cells of which rows take edits, and why a
// typed text is refused; the window only adds the views and their editors.
#pragma once

#include "editing/programs/ProgramListData.h"

#include <QAbstractTableModel>

// One row per program in list order: position, number, name, kind, cycle, offset, coordination
// and the failure and SOTU marks (check boxes; a mark moves to the clicked row).
class TProgramsTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum TColumn {
        NrColumn,
        NumerColumn,
        NazwaColumn,
        TypColumn,
        CyklColumn,
        OffsetColumn,
        KoordynacjaColumn,
        AwaryjnyColumn,
        SOTUColumn,
        ColumnCount
    };
    // Cycle and offset are edited by a spin box up to this.
    static constexpr int MaxCycle = 250;

    explicit TProgramsTableModel(TProgramListData &data, QObject *parent = nullptr);

    // Programs were added, removed or moved.
    void Reload();
    // Values changed outside the model (a store, a moved mark).
    void RefreshAll();

    static const QStringList &CoordinationNames();
    // Why a text typed into the cell is refused, empty when it is taken.
    QString Refusal(int row, int column, const QString &text) const;
    // The entries of a column edited by a list (the edit value is the position in it).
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
    TProgramListData &fData;
};

// One row per schedule entry, and per weekday the time from which it runs ("GG:MM") and the
// program. The first row's times are fixed at the start of the day.
class TScheduleTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int ColumnCount = 2 * MaxDni; // time and program of every day

    explicit TScheduleTableModel(TProgramListData &data, QObject *parent = nullptr);

    void Reload();
    void RefreshAll();

    // The day a column belongs to, Monday being 0, and whether it is the day's time column.
    static int DayOf(int column) { return column / 2; }
    static bool IsTimeColumn(int column) { return column % 2 == 0; }
    static QString DayName(int day);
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
    TProgramListData &fData;
};
