#include "editing/equipment/ControllerRoleSlaveFrame.h"

#include "editing/equipment/ControllerSettings.h"
#include "widgets/RadioGroupWidget.h"

#include <QVBoxLayout>

TControllerRoleSlaveFrame::TControllerRoleSlaveFrame(TProject &project, TCoordination &coordination,
                                                     QWidget *parent)
    : TSaveableFrame(project, parent), fCoordination(coordination)
{
    // Refuse before building anything: the page cannot show what it has no button for.
    const TSlaveChoice choice = TSlaveChoice::Of(fCoordination);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const QString master = QStringLiteral("Sterownik nadrzędny");
    fProgramSource =
        new TRadioGroupWidget(QStringLiteral("Źródło programu:"),
                              {QStringLiteral("Harmonogram"), master}, Qt::Horizontal, this);
    fProgramSource->setObjectName(QStringLiteral("programSource"));
    fTbSource = new TRadioGroupWidget(
        QStringLiteral("Synchronizacja TB:"),
        {QStringLiteral("Brak"), master, QStringLiteral("Czas"), QStringLiteral("We 8")},
        Qt::Horizontal, this);
    fTbSource->setObjectName(QStringLiteral("tbSource"));
    fTimeSync = new TRadioGroupWidget(QStringLiteral("Źródło czasu:"),
                                      {QStringLiteral("Brak"), master, QStringLiteral("CorvexHub"),
                                       QStringLiteral("Serwer NTP"), QStringLiteral("GPS")},
                                      Qt::Horizontal, this);
    fTimeSync->setObjectName(QStringLiteral("timeSync"));
    fMedium = new TRadioGroupWidget(
        QStringLiteral("Medium:"),
        {QStringLiteral("RS-485"), QStringLiteral("LAN"), QStringLiteral("LAN (Q38)")},
        Qt::Horizontal, this);
    fMedium->setObjectName(QStringLiteral("medium"));
    for (TRadioGroupWidget *group : {fProgramSource, fTbSource, fTimeSync, fMedium})
        layout->addWidget(group);
    layout->addStretch();

    fProgramSource->SetIndex(choice.programSource);
    fTbSource->SetIndex(choice.tbSource);
    fTimeSync->SetIndex(choice.timeSync);
    fMedium->SetIndex(choice.medium);
    for (TRadioGroupWidget *group : {fProgramSource, fTbSource, fTimeSync, fMedium})
        connect(group, &TRadioGroupWidget::IndexChanged, this, &TSaveableFrame::SetAsModified);
}

void TControllerRoleSlaveFrame::Save()
{
    TSlaveChoice choice;
    choice.programSource = fProgramSource->Index();
    choice.tbSource = fTbSource->Index();
    choice.timeSync = fTimeSync->Index();
    choice.medium = fMedium->Index();
    choice.StoreInto(fCoordination);
    SetAsNotModified();
}
