// The main window's side bar: the "Programowanie" panel lists the nine guided steps with their
// done / not done / error marks (only the steps reached are shown), the "Testowanie" panel the
// four live debugging commands.
#pragma once

#include <QWidget>

class QAction;
class QListWidget;
class QListWidgetItem;
class QToolBox;
class TKreator;

class TSideBarWidget : public QWidget
{
    Q_OBJECT

public:
    // debugActions: variables, display, diagrams, map (items 1 to 4 of "Testowanie").
    TSideBarWidget(TKreator &kreator, const QList<QAction *> &debugActions,
                   QWidget *parent = nullptr);

    QListWidget *StepList() const { return fSteps; }
    QListWidget *TestList() const { return fTests; }
    QToolBox *Panels() const { return fPanels; }

Q_SIGNALS:
    void stepChosen(int step);

private:
    void updateSteps();
    void updateTests();

    TKreator &fKreator;
    QList<QAction *> fDebugActions;
    QToolBox *fPanels;
    QListWidget *fSteps;
    QListWidget *fTests;
};
