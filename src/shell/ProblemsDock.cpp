#include "shell/ProblemsDock.h"

#include "model/Project.h"
#include "shell/SafetyFindingsModel.h"
#include "transitions/GeometrySafety.h"

#include <QHeaderView>
#include <QTreeView>

TProblemsDock::TProblemsDock(QWidget *parent) : QDockWidget(QStringLiteral("Problemy"), parent)
{
    setObjectName(QStringLiteral("ProblemyDock"));
    fModel = new TSafetyFindingsModel(Programy, this);
    fView = new QTreeView(this);
    fView->setObjectName(QStringLiteral("Problemy"));
    fView->setModel(fModel);
    fView->setHeaderHidden(true);
    fView->setUniformRowHeights(true);
    fView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWidget(fView);
    connect(fView, &QAbstractItemView::activated, this, &TProblemsDock::activate);
}

void TProblemsDock::Refresh()
{
    const TProject &project = GetCurrentProject();
    fModel->SetFindings(CheckProjectSafety(Programy, project));
    // A few programs open at once; a project with hundreds of them shows them closed.
    if (fModel->ProgramCount() <= 8)
        fView->expandAll();
    Q_EMIT refreshed(FindingCount());
}

int TProblemsDock::FindingCount() const
{
    return int(fModel->Findings().size());
}

TProgramPlace TProblemsDock::PlaceOf(const TSafetyViolation &finding)
{
    TProgramPlace place;
    place.Phase = finding.Phase;
    switch (finding.Kind) {
    case TSafetyViolation::PhaseConflict:
        place.Group = finding.First;
        break;
    case TSafetyViolation::Transition:
        place.Destination = finding.ToPhase;
        place.Group = finding.First;
        break;
    case TSafetyViolation::ChoiceTarget:
        break;
    }
    return place;
}

void TProblemsDock::activate(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const int finding = index.data(TSafetyFindingsModel::FindingRole).toInt();
    if (finding < 0) {
        // A program's row: its first finding names the program.
        const QModelIndex first = fModel->index(0, 0, index);
        const int any = first.data(TSafetyFindingsModel::FindingRole).toInt();
        if (first.isValid())
            Q_EMIT placeActivated(fModel->Findings()[size_t(any)].Program, TProgramPlace{});
        return;
    }
    const TSafetyViolation &v = fModel->Findings()[size_t(finding)];
    Q_EMIT placeActivated(v.Program, PlaceOf(v));
}
