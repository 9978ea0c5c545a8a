// A table model whose rows live elsewhere (in the detectors window's working copy): each column
// says how to read a cell for a role and, when editable, how to write it. The detectors window
// and its pages show their rows through it, so a grid never holds a copy of its own.
#pragma once

#include <QAbstractTableModel>
#include <QList>

#include <functional>

class TColumnTableModel : public QAbstractTableModel
{
public:
    struct TColumn
    {
        QString Header;
        std::function<QVariant(int row, int role)> Get;
        // Empty for a read-only column; false when the value is refused.
        std::function<bool(int row, const QVariant &value, int role)> Set;
        bool Checkable = false; // edited through Qt::CheckStateRole
    };

    TColumnTableModel(std::function<int()> rowCount, QList<TColumn> columns,
                      QObject *parent = nullptr);

    // Called after every accepted edit.
    void SetEdited(std::function<void()> edited) { fEdited = std::move(edited); }
    // Rows that exist only as the grid's placeholder (an empty list still shows one row) are
    // neither editable nor read.
    void SetRowsEnabled(std::function<bool(int row)> enabled) { fEnabled = std::move(enabled); }
    void Reload();
    void RefreshAll();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

private:
    std::function<int()> fRowCount;
    QList<TColumn> fColumns;
    std::function<void()> fEdited;
    std::function<bool(int)> fEnabled;
};
