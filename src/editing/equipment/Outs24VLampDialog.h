// The dialog "Lampka przycisku pieszego": which push-button lamp kind a 24 V output shows, for
// which detector and which group. OK is offered only once a detector and a group are chosen.
#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;

class TfTypLampki : public QDialog
{
    Q_OBJECT

public:
    // typ 0-based lamp kind, grupa 1-based group index, detektor the detector's Nr.
    TfTypLampki(int typ, int grupa, int detektor, QWidget *parent = nullptr);

    int Typ() const;
    int Grupa() const;
    int Detektor() const;

    QComboBox *KindList() const { return fKind; }
    QComboBox *DetectorList() const { return fDetector; }
    QComboBox *GroupList() const { return fGroup; }
    QPushButton *OkButton() const { return fOk; }

private:
    void UpdateOk();

    QComboBox *fKind;
    QComboBox *fDetector;
    QComboBox *fGroup;
    QPushButton *fOk;
};
