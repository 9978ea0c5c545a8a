// The dialog "Wybierz detektory": picks the loops of a queue channel from the named own
// detectors, moving names between an available and a chosen list.
#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

class TDetectorsSelector : public QDialog
{
    Q_OBJECT

public:
    // available: the named detectors in table order; those already chosen are left out of it.
    TDetectorsSelector(const QStringList &available, const QStringList &chosen,
                       QWidget *parent = nullptr);

    QStringList GetSelectedDetectors() const;

    QListWidget *Available() const { return fAvailable; }
    QListWidget *Chosen() const { return fChosen; }
    void MoveMarked(QListWidget *from, QListWidget *to);
    void MoveAll(QListWidget *from, QListWidget *to);

private:
    QListWidget *fAvailable;
    QListWidget *fChosen;
};
