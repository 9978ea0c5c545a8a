// The dialog "Komunikacja": the controller's own network settings and the cooperating
// controllers whose groups, detectors and variables this controller reads. It edits a copy until
// "Zastosuj" or "OK".
#pragma once

#include "editing/equipment/CommunicationData.h"
#include "widgets/SaveableForm.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class TCooperatingModel;

class TfKomunikacja : public TSaveableForm
{
    Q_OBJECT

public:
    static constexpr int IpColumn = 0;
    static constexpr int NameColumn = 1;
    static constexpr int DescriptionColumn = 2;

    explicit TfKomunikacja(TProject &project, QWidget *parent = nullptr);
    ~TfKomunikacja() override;

    QLineEdit *ControllerName() const { return fName; }
    QLineEdit *Address(int i) const { return fAddresses[i]; } // IP, mask, gateway, time server
    QRadioButton *Vpn() const { return fVpn; }
    QRadioButton *Internet() const { return fInternet; }
    QTableView *Grid() const { return fGrid; }
    QPushButton *AddButton() const { return fAdd; }
    QPushButton *RemoveButton() const { return fRemove; }

    void AddRow();
    void RemoveCurrentRow();

protected:
    void Store() override;

private:
    TCommunicationData fData;
    TCooperatingModel *fModel;
    QLineEdit *fName;
    QLineEdit *fAddresses[4];
    QRadioButton *fVpn;
    QRadioButton *fInternet;
    QTableView *fGrid;
    QPushButton *fAdd;
    QPushButton *fRemove;
};

// Opens the dialog modally for the current project.
void ShowCommunicationDialog(QWidget *parent);
