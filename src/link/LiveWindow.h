// Common frame of the windows that watch a connected controller: a modeless top-level window
// owned by the main window (object name "LiveWindow", so the main window closes them before
// the link goes), freed when closed, with a line saying "Brak połączenia" while the link is
// down. The content stays as it was while the link is down.
#pragma once

#include "link/NetConsole2.h"

#include <QWidget>

class QLabel;
class QVBoxLayout;

class TLiveWindow : public QWidget
{
    Q_OBJECT
public:
    TLiveWindow(TNetConsole2 *netConsole, QWidget *owner);
    ~TLiveWindow() override;

    // The line that tells the link is down; hidden while connected.
    QLabel *LinkStatusLabel() const { return fLinkStatus; }

protected:
    // Where the window's own controls go, above the link line.
    QVBoxLayout *ContentLayout() const { return fContent; }
    virtual void ConnectionChanged(TConnectionState) {}

    TNetConsole2 *fNetConsole;

private:
    void UpdateLinkStatus(TConnectionState state);

    QVBoxLayout *fContent;
    QLabel *fLinkStatus;
    TDelegateHandle fOnStatus = 0;
};
