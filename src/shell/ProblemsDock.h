// "Problemy": the findings of the signal safety check of the open project, grouped by program
// and worded as velmora-cli check words them. The main window refreshes it when a project is
// opened and after every store of an editor; activating a finding asks for the program editor
// at its place.
#pragma once

#include "editing/usercode/ProgramEditorFrame.h"

#include <QDockWidget>

class QTreeView;
class TSafetyFindingsModel;
struct TSafetyViolation;

class TProblemsDock : public QDockWidget
{
    Q_OBJECT

public:
    explicit TProblemsDock(QWidget *parent = nullptr);

    // Checks the open project again and shows what was found.
    void Refresh();
    int FindingCount() const;
    TSafetyFindingsModel *Model() const { return fModel; }
    QTreeView *View() const { return fView; }

    // Where a finding is shown in the program editor: the phase, the transition's destination
    // and the (first) group.
    static TProgramPlace PlaceOf(const TSafetyViolation &finding);

Q_SIGNALS:
    // A row was activated: the program at position in the list, at the place (an empty place
    // for a program's own row).
    void placeActivated(int position, const TProgramPlace &place);
    void refreshed(int findings);

private:
    void activate(const QModelIndex &index);

    TSafetyFindingsModel *fModel;
    QTreeView *fView;
};
