/*
 * Builds the frame shared by the live windows: an outer layout holds the subclass content layout
 * above a red line, which is visible in every state except connected. One console status handler
 * updates that line and then calls the virtual ConnectionChanged hook. The destructor removes the
 * handler by its kept handle, so the console stops calling into the window.
 */
#include "link/LiveWindow.h"

#include <QLabel>
#include <QVBoxLayout>

TLiveWindow::TLiveWindow(TNetConsole2 *netConsole, QWidget *owner)
    : QWidget(owner, Qt::Window), fNetConsole(netConsole)
{
    setObjectName(QStringLiteral("LiveWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    fContent = new QVBoxLayout;
    fContent->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(fContent, 1);
    fLinkStatus = new QLabel(QStringLiteral("Brak połączenia"), this);
    fLinkStatus->setObjectName(QStringLiteral("LinkStatus"));
    fLinkStatus->setStyleSheet(QStringLiteral("QLabel { color: #a00000; padding: 2px 6px; }"));
    layout->addWidget(fLinkStatus);
    fOnStatus = fNetConsole->OnConnectionStatusChange().Add(
        [this](TConnectionState state, const QString &) {
            UpdateLinkStatus(state);
            ConnectionChanged(state);
        });
    UpdateLinkStatus(fNetConsole->ConnectionState());
}

TLiveWindow::~TLiveWindow()
{
    fNetConsole->OnConnectionStatusChange().Remove(fOnStatus);
}

void TLiveWindow::UpdateLinkStatus(TConnectionState state)
{
    fLinkStatus->setVisible(state != csConnected);
}
