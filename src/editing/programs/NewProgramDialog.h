// "Nowy program": the kind of program "Dodaj program" appends to the list.
#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;

class TNowyProg : public QDialog
{
    Q_OBJECT

public:
    explicit TNowyProg(QWidget *parent = nullptr);

    // 0 group, 1 phase-group, 2 TRENDS.
    int ProgramType() const;
    QComboBox *TypeBox() const { return fType; }

private:
    QComboBox *fType;
};

// "Usuwanie programu": asked when the program being removed runs in the schedule. Accepted means
// the schedule rows that use it go too; rejected keeps everything.
class TRemoveProgramConfirmForm : public QDialog
{
    Q_OBJECT

public:
    explicit TRemoveProgramConfirmForm(QWidget *parent = nullptr);

    QPushButton *CancelButton() const { return fCancel; }
    QPushButton *RemoveButton() const { return fRemove; }

private:
    QPushButton *fCancel;
    QPushButton *fRemove;
};
