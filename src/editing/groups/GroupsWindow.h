// The window "Grupy sygnalizacyjne": the descriptions of the own signal groups and the list of
// foreign groups, on two pages over one working copy that "OK" and "Zastosuj" store whole.
#pragma once

#include "editing/groups/GroupsData.h"
#include "widgets/SaveableForm.h"

class QPushButton;
class QTabWidget;
class TForeignGroupsGrid;
class TGroupsGrid;

class TfGrupy : public TSaveableForm
{
    Q_OBJECT

public:
    explicit TfGrupy(QWidget *parent = nullptr);
    ~TfGrupy() override;

    // Whether a store succeeded since the window opened.
    bool Stored() const { return fStored; }

    TGroupsData &Data() { return fData; }
    QTabWidget *Pages() const { return fPages; }
    TGroupsGrid *OwnGrid() const { return fOwn; }
    TForeignGroupsGrid *ForeignGrid() const { return fForeign; }
    QPushButton *AddButton() const { return fAdd; }
    QPushButton *InsertButton() const { return fInsert; }
    QPushButton *RemoveButton() const { return fRemove; }

protected:
    void Store() override;
    // The window has always asked, changes or not.
    bool AsksBeforeCancel() const override { return true; }
    QString CancelQuestion() const override;

private:
    void Reload();
    void CommitEdits();
    void PageChanging(int index);
    void AddForeign(bool insert);
    void RemoveForeign();
    void UpdateForeignState();

    TGroupsData fData;
    QTabWidget *fPages;
    TGroupsGrid *fOwn;
    TForeignGroupsGrid *fForeign;
    QPushButton *fAdd;
    QPushButton *fInsert;
    QPushButton *fRemove;
    int fPage = 0;
    bool fStored = false;
};

// Opens the window modally for the current project; true when it stored the groups.
bool ShowGroupsWindow(QWidget *parent);
