// The findings of the signal safety check as a tree for the windows that list them ("Problemy",
// "Naruszenia bezpieczeństwa"): one top row per program with findings, under it one row per
// finding worded as velmora-cli check words it. Lines are formatted when shown, so a project
// with hundreds of thousands of findings costs only what is on the screen.
#pragma once

#include "transitions/SafetyCheck.h"

#include <QAbstractItemModel>

#include <vector>

class TSafetyFindingsModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    // The finding of a row, for the window that opens its place (Qt::UserRole + 1: the row's
    // index in Findings(), -1 on a program's row).
    static constexpr int FindingRole = Qt::UserRole + 1;

    explicit TSafetyFindingsModel(const TProgramy &programs, QObject *parent = nullptr);

    // Replaces every row; the programs named are those of the list given at construction.
    void SetFindings(std::vector<TSafetyViolation> findings);
    const std::vector<TSafetyViolation> &Findings() const { return fFindings; }
    int ProgramCount() const { return int(fGroups.size()); }

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    // The findings of one program: a run in fFindings.
    struct TGroup
    {
        int Program = 0;
        int First = 0;
        int Count = 0;
    };

    const TProgramy &fPrograms;
    std::vector<TSafetyViolation> fFindings;
    std::vector<TGroup> fGroups;
};
