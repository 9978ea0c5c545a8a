#include "widgets/ColumnTableModel.h"

TColumnTableModel::TColumnTableModel(std::function<int()> rowCount, QList<TColumn> columns,
                                     QObject *parent)
    : QAbstractTableModel(parent), fRowCount(std::move(rowCount)), fColumns(std::move(columns))
{}

void TColumnTableModel::Reload()
{
    beginResetModel();
    endResetModel();
}

void TColumnTableModel::RefreshAll()
{
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int TColumnTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : fRowCount();
}

int TColumnTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(fColumns.size());
}

QVariant TColumnTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < fColumns.size())
        return fColumns[section].Header;
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TColumnTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!index.isValid() || (fEnabled && !fEnabled(index.row())))
        return f;
    const TColumn &column = fColumns[index.column()];
    if (column.Set)
        f |= column.Checkable ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return f;
}

QVariant TColumnTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // A view asks for a dozen roles per painted cell; only these are ever answered.
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::CheckStateRole:
    case Qt::BackgroundRole:
    case Qt::TextAlignmentRole:
        break;
    default:
        return {};
    }
    if (fEnabled && !fEnabled(index.row()))
        return {};
    return fColumns[index.column()].Get(index.row(), role);
}

bool TColumnTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || (fEnabled && !fEnabled(index.row())))
        return false;
    const TColumn &column = fColumns[index.column()];
    if (!column.Set || !column.Set(index.row(), value, role))
        return false;
    Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    if (fEdited)
        fEdited();
    return true;
}
