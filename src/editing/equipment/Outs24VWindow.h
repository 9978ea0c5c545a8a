// The window "Wyjścia 24V": names the 24 V outputs the equipment created and says what drives
// each of them (a push-button lamp or a function in the user notation). It edits a copy of the
// outputs table until "Zastosuj" or "OK".
#pragma once

#include "editing/equipment/Outs24VData.h"
#include "widgets/SaveableForm.h"

class QPushButton;
class QTableView;
class TOuts24VModel;

class TOuts24VWindow : public TSaveableForm
{
    Q_OBJECT

public:
    static constexpr int NumberColumn = 0;
    static constexpr int NameColumn = 1;
    static constexpr int TypeColumn = 2;
    static constexpr int DescriptionColumn = 3;

    explicit TOuts24VWindow(TProject &project, QWidget *parent = nullptr);
    ~TOuts24VWindow() override;

    QTableView *Grid() const { return fGrid; }
    QPushButton *DriverButton() const { return fDriver; }
    const TOuts24VData &Data() const { return fData; }
    // True once a store has reached the table, so the caller marks the step done.
    bool WasStored() const { return fStored; }

    // What a double click on the description does: the lamp dialog for a lamp output, the
    // function editor for a function output.
    void EditDriver(int row);
    void MoveRow(int from, int to);

protected:
    void Store() override;

private:
    void UpdateDriverButton();

    TOuts24VData fData;
    TOuts24VModel *fModel;
    QTableView *fGrid;
    QPushButton *fDriver;
    bool fStored = false;
};

// Opens the window modally for the current project; true when something was stored.
bool ShowOuts24VWindow(QWidget *parent);
