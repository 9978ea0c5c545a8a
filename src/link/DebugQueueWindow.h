// The live value of every queue counter of the project, each of which can be overwritten on
// the controller ("Kolejki"). The window keeps its own copy of the channels and of the
// detector names: it is modeless, and the project may be replaced while it is open.
#pragma once

#include "link/LiveWindow.h"
#include "model/Project.h"

#include <QStringList>

class QTableWidget;
class QTableWidgetItem;

class TDebugQueueWindow : public TLiveWindow
{
    Q_OBJECT
public:
    enum TColumn { Name, InDetectors, OutDetectors, Group, Count, ColumnCount };

    // detectorNames: entry n - 1 names detector n; a number outside it shows as the number.
    TDebugQueueWindow(TNetConsole2 *netConsole, const QList<TQueueChannel> &channels,
                      const QStringList &detectorNames, QWidget *owner);
    ~TDebugQueueWindow() override;

    QTableWidget *QueuesGrid() const { return fGrid; }

private:
    void StateReceived(const TControllerState &state);
    void ItemChanged(QTableWidgetItem *item);

    QTableWidget *fGrid;
    QList<TQueueChannel> fChannels;
    TDelegateHandle fOnControllerState = 0;
    bool fFilling = false;
};
