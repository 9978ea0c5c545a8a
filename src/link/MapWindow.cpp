/*
 * Runs the live map window. On first show it asks the console for the map, loads it into the
 * panel, and then starts the state stream; states fill the status bar and are drawn on the panel
 * once it has loaded. The manual-detector box sends a mode request, and while manual mode is on a
 * one-shot timer re-sends it every fRepeatPeriod ms. Each request takes a new fModeRequest number,
 * and only the reply to the current number is used.
 */
#include "link/MapWindow.h"

#include "link/CrossMapPanelWidget.h"
#include "link/Timeout.h"
#include "model/Questions.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>

TMapWindow::TMapWindow(TNetConsole2 *netConsole, QWidget *owner) : TLiveWindow(netConsole, owner)
{
    setWindowTitle(QStringLiteral("Mapa skrzyżowania"));
    fDetectorNames = new QCheckBox(QStringLiteral("Nazwy detektorów"), this);
    fDetectorNames->setObjectName(QStringLiteral("DetectorNamesCheckBox"));
    fGroupNames = new QCheckBox(QStringLiteral("Nazwy grup"), this);
    fGroupNames->setObjectName(QStringLiteral("GroupNamesCheckBox"));
    fManual = new QCheckBox(QStringLiteral("Sterowanie ręczne"), this);
    fManual->setObjectName(QStringLiteral("ManualDetectorsCheckBox"));
    fTurnOnAll = new QPushButton(QStringLiteral("Włącz wszystkie"), this);
    fTurnOnAll->setObjectName(QStringLiteral("TurnOnAllDetectorsButton"));
    fTurnOffAll = new QPushButton(QStringLiteral("Wyłącz wszystkie"), this);
    fTurnOffAll->setObjectName(QStringLiteral("TurnOffAllDetectorsButton"));
    fDetectorNames->setChecked(true);
    fGroupNames->setChecked(true);
    // Everything starts disabled. The name boxes wait for MapLoadedEvent, the manual box waits for
    // the first state, and the all-detector buttons wait for a reply confirming manual mode.
    for (QWidget *w : std::initializer_list<QWidget *>{fDetectorNames, fGroupNames, fManual,
                                                       fTurnOnAll, fTurnOffAll})
        w->setEnabled(false);

    auto *controls = new QHBoxLayout;
    controls->setContentsMargins(6, 6, 6, 6);
    controls->addWidget(new QLabel(QStringLiteral("Wyświetlanie:"), this));
    controls->addWidget(fDetectorNames);
    controls->addWidget(fGroupNames);
    controls->addSpacing(24);
    controls->addWidget(new QLabel(QStringLiteral("Detektory:"), this));
    controls->addWidget(fManual);
    controls->addWidget(fTurnOnAll);
    controls->addWidget(fTurnOffAll);
    controls->addStretch();

    fMessage = new QLabel(this);
    fMessage->setObjectName(QStringLiteral("MapMessage"));
    fMessage->setStyleSheet(QStringLiteral("QLabel { color: #a00000; padding: 2px 6px; }"));
    fMessage->setWordWrap(true);
    fMessage->hide();
    fPanel = new TCrossMapPanel(this);

    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    const QString texts[3] = {QStringLiteral("Program"), QStringLiteral("TB"),
                              QStringLiteral("TF")};
    const int widths[3] = {100, 55, 55};
    for (int i = 0; i < 3; ++i) {
        fStatus[i] = new QLabel(texts[i], status);
        fStatus[i]->setMinimumWidth(widths[i]);
        fStatus[i]->setFrameShape(QFrame::StyledPanel);
        status->addWidget(fStatus[i]);
    }

    ContentLayout()->addLayout(controls);
    ContentLayout()->addWidget(fMessage);
    ContentLayout()->addWidget(fPanel, 1);
    ContentLayout()->addWidget(status);
    resize(800, 650);

    connect(fPanel, &TCrossMapPanel::loadEnd, this, &TMapWindow::MapLoadedEvent);
    connect(fPanel, &TCrossMapPanel::elementClicked, this, &TMapWindow::ElementClicked);
    connect(fDetectorNames, &QCheckBox::clicked, this, &TMapWindow::LayersChanged);
    connect(fGroupNames, &QCheckBox::clicked, this, &TMapWindow::LayersChanged);
    connect(fManual, &QCheckBox::clicked, this, &TMapWindow::ManualClicked);
    connect(fTurnOnAll, &QPushButton::clicked, this,
            [this] { fNetConsole->SetAllDetectors(true); });
    connect(fTurnOffAll, &QPushButton::clicked, this,
            [this] { fNetConsole->SetAllDetectors(false); });

    // States arrive only once some caller starts the stream, which this window does in MapArrived.
    fOnControllerState = fNetConsole->OnControllerState().Add(
        [this](const TControllerState &state) { StateReceived(state); });
}

TMapWindow::~TMapWindow()
{
    // Closing already stops; this covers destruction without a close event, and the fStopped flag
    // makes the second call a no-op.
    Stop();
}

bool TMapWindow::RepeatArmed() const
{
    return IsTimeoutPending(fRepeatTimeout);
}

void TMapWindow::showEvent(QShowEvent *event)
{
    TLiveWindow::showEvent(event);
    if (fMapRequested)
        return;
    fMapRequested = true;
    // The reply may come after the window is gone.
    QPointer<TMapWindow> self(this);
    fNetConsole->GetMap([self](const QString &map, const QString &error) {
        if (self)
            self->MapArrived(map, error);
    });
}

void TMapWindow::closeEvent(QCloseEvent *event)
{
    Stop();
    TLiveWindow::closeEvent(event);
}

void TMapWindow::Stop()
{
    if (fStopped)
        return;
    fStopped = true;
    ClearTimeout(fRepeatTimeout);
    fRepeatTimeout = 0;
    // Voids any mode reply still on its way, so ManualReplied cannot touch the controls of a
    // stopped window.
    ++fModeRequest;
    // Manual mode must not outlive the window that can switch it off.
    if (fManual->isChecked() && fNetConsole->Connected())
        fNetConsole->SetManualDetectors(false);
    // If this was the last state subscriber, the console's hook on the subscriber count then stops
    // the stream.
    fNetConsole->OnControllerState().Remove(fOnControllerState);
    fOnControllerState = 0;
}

void TMapWindow::MapArrived(const QString &map, const QString &error)
{
    if (fStopped)
        return;
    QString why = error;
    if (why.isEmpty())
        why = fPanel->LoadFromString(map.toUtf8());
    if (!why.isEmpty()) {
        fMessage->setText(QStringLiteral("Nie udało się pobrać mapy ze sterownika: ") + why);
        fMessage->show();
    }
    // Only the link's error gates the stream. A map the panel could not parse still gets live
    // state, which fills the status bar while the panel stays unloaded.
    if (error.isEmpty())
        fNetConsole->StartReceivingState();
}

void TMapWindow::MapLoadedEvent()
{
    fMapLoaded = true;
    fDetectorNames->setEnabled(true);
    fGroupNames->setEnabled(true);
    // The layers start as the boxes say.
    LayersChanged();
    // States that came before the load were kept in fCurrentState, so the latest one is drawn now.
    fPanel->SetState(fCurrentState);
}

void TMapWindow::LayersChanged()
{
    fPanel->SetDetectorsNameVisible(fDetectorNames->isChecked());
    fPanel->SetDetectorsNumberVisible(fDetectorNames->isChecked());
    fPanel->SetGroupsNameVisible(fGroupNames->isChecked());
    fPanel->SetGroupsNumberVisible(fGroupNames->isChecked());
}

void TMapWindow::StateReceived(const TControllerState &state)
{
    if (fStopped)
        return;
    if (const TControllerStateState *s = state.GetState()) {
        fStatus[0]->setText(QStringLiteral("Program: PR%1").arg(s->ProgramNo));
        fStatus[1]->setText(QStringLiteral("TB: %1").arg(s->TB));
        fStatus[2]->setText(QStringLiteral("TF: %1").arg(s->TF));
        // While our own request is on its way, a state sent before the controller applied it
        // would undo the user's click.
        if (!fModePending) {
            fManual->setEnabled(true);
            // When the controller's mode differs from the box, the box follows it and the matching
            // request is sent as if clicked. A value of true re-arms the repeat timer and false
            // cancels it.
            if (fManual->isChecked() != s->ManualDetectors) {
                fManual->setChecked(s->ManualDetectors);
                ManualClicked(s->ManualDetectors);
            }
        }
    }
    fCurrentState.groups = state.Groups;
    fCurrentState.inductions = state.Detectors;
    fCurrentState.outs = state.Out24;
    if (fMapLoaded)
        fPanel->SetState(fCurrentState);
}

void TMapWindow::ElementClicked(const TCMElement *element)
{
    if (!element || element->Kind() != TCMElement::Detector)
        return;
    // Detector 0 would address every detector at once; numbers past the table are nobody.
    if (element->Id() < 1 || element->Id() > 255)
        return;
    // Clicking toggles: the request asks for the opposite of the detector's current on state as
    // the panel shows it.
    fNetConsole->SetDetector(element->Id(), !static_cast<const TCMDetector *>(element)->IsOn());
}

void TMapWindow::ManualClicked(bool manual)
{
    fManual->setEnabled(false);
    SetManualDetectors(manual);
}

void TMapWindow::SetManualDetectors(bool manual)
{
    fTurnOnAll->setEnabled(false);
    fTurnOffAll->setEnabled(false);
    fModePending = true;
    // Every call, including each timed repeat, takes a new request number. The reply callback
    // compares it with fModeRequest, so only the newest request's reply reaches ManualReplied.
    const quint64 request = ++fModeRequest;
    QPointer<TMapWindow> self(this);
    fNetConsole->SetManualDetectors(manual, [self, request, manual](const QString &error) {
        if (self && self->fModeRequest == request)
            self->ManualReplied(manual, error);
    });
    // The earlier repeat is cancelled. In manual mode a new one is armed, and its firing calls
    // this method again, which re-arms it.
    ClearTimeout(fRepeatTimeout);
    fRepeatTimeout = 0;
    if (manual) {
        fRepeatTimeout = SetTimeout(
            [self] {
                if (!self)
                    return;
                self->fRepeatTimeout = 0;
                self->SetManualDetectors(true);
            },
            fRepeatPeriod);
    }
}

void TMapWindow::ManualReplied(bool manual, const QString &error)
{
    fModePending = false;
    if (!error.isEmpty())
        Questions().error(error);
    // After a disconnect the controls stay disabled, and the next state re-enables the box.
    if (!fNetConsole->Connected())
        return;
    fManual->setEnabled(true);
    // The all-detector buttons work only in manual mode, so a confirmed switch to normal mode
    // leaves them disabled.
    fTurnOnAll->setEnabled(manual);
    fTurnOffAll->setEnabled(manual);
}

void TMapWindow::ConnectionChanged(TConnectionState state)
{
    if (state != csDisconnected || fStopped)
        return;
    if (fManual->isChecked()) {
        // As a click would: the normal-mode request (dropped by the closed link) and the
        // repeat cancelled.
        fManual->setChecked(false);
        SetManualDetectors(false);
    }
    // Voids the reply to the request just sent and to any older one. Clearing the pending flag
    // lets the first state after reconnection set the box again.
    ++fModeRequest;
    fModePending = false;
    fManual->setEnabled(false);
    fTurnOnAll->setEnabled(false);
    fTurnOffAll->setEnabled(false);
}
