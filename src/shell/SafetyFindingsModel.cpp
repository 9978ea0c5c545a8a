#include "shell/SafetyFindingsModel.h"

#include "model/AnsiText.h"

TSafetyFindingsModel::TSafetyFindingsModel(const TProgramy &programs, QObject *parent)
    : QAbstractItemModel(parent), fPrograms(programs)
{}

void TSafetyFindingsModel::SetFindings(std::vector<TSafetyViolation> findings)
{
    beginResetModel();
    fFindings = std::move(findings);
    fGroups.clear();
    for (int i = 0; i < int(fFindings.size()); ++i) {
        if (fGroups.empty() || fGroups.back().Program != fFindings[size_t(i)].Program)
            fGroups.push_back({fFindings[size_t(i)].Program, i, 0});
        ++fGroups.back().Count;
    }
    endResetModel();
}

// A finding's row carries its program's place + 1 as internal id; a program's row carries 0.
QModelIndex TSafetyFindingsModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0)
        return {};
    if (!parent.isValid())
        return row < int(fGroups.size()) ? createIndex(row, 0, quintptr(0)) : QModelIndex();
    if (parent.internalId() != 0 || parent.row() >= int(fGroups.size()))
        return {};
    return row < fGroups[size_t(parent.row())].Count
               ? createIndex(row, 0, quintptr(parent.row()) + 1)
               : QModelIndex();
}

QModelIndex TSafetyFindingsModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == 0)
        return {};
    return createIndex(int(child.internalId() - 1), 0, quintptr(0));
}

int TSafetyFindingsModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(fGroups.size());
    if (parent.internalId() != 0 || parent.row() >= int(fGroups.size()))
        return 0;
    return fGroups[size_t(parent.row())].Count;
}

int TSafetyFindingsModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant TSafetyFindingsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (index.internalId() == 0) {
        const TGroup &group = fGroups[size_t(index.row())];
        if (role == FindingRole)
            return -1;
        if (role != Qt::DisplayRole)
            return {};
        const TProgram *program = fPrograms.GetProg(group.Program);
        const QString name =
            !program || program->Nazwa.isEmpty() ? QStringLiteral("-") : AnsiToText(program->Nazwa);
        return QStringLiteral("[%1] %2 (%3)").arg(group.Program).arg(name).arg(group.Count);
    }
    const TGroup &group = fGroups[size_t(index.internalId() - 1)];
    const int finding = group.First + index.row();
    if (role == FindingRole)
        return finding;
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return ViolationText(fFindings[size_t(finding)], fPrograms);
    return {};
}
