#include "editing/equipment/ControllerRoleIndependentFrame.h"

#include "editing/equipment/ControllerSettings.h"
#include "widgets/RadioGroupWidget.h"

#include <QVBoxLayout>

TControllerRoleIndependentFrame::TControllerRoleIndependentFrame(TProject &project,
                                                                 TCoordination &coordination,
                                                                 QWidget *parent)
    : TSaveableFrame(project, parent), fCoordination(coordination)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    fTbSource = new TRadioGroupWidget(
        QStringLiteral("Synchronizacja TB:"),
        {QStringLiteral("Brak"), QStringLiteral("Czas"), QStringLiteral("We 8")}, Qt::Horizontal,
        this);
    fTbSource->setObjectName(QStringLiteral("tbSource"));
    fTimeSync = new TRadioGroupWidget(QStringLiteral("Źródło czasu:"),
                                      {QStringLiteral("Brak"), QStringLiteral("CorvexHub"),
                                       QStringLiteral("Serwer NTP"), QStringLiteral("GPS")},
                                      Qt::Horizontal, this);
    fTimeSync->setObjectName(QStringLiteral("timeSync"));
    layout->addWidget(fTbSource);
    layout->addWidget(fTimeSync);
    layout->addStretch();

    const TIndependentChoice choice = TIndependentChoice::Of(fCoordination);
    fTbSource->SetIndex(choice.tbSource);
    fTimeSync->SetIndex(choice.timeSync);
    connect(fTbSource, &TRadioGroupWidget::IndexChanged, this, &TSaveableFrame::SetAsModified);
    connect(fTimeSync, &TRadioGroupWidget::IndexChanged, this, &TSaveableFrame::SetAsModified);
}

void TControllerRoleIndependentFrame::Save()
{
    TIndependentChoice choice;
    choice.tbSource = fTbSource->Index();
    choice.timeSync = fTimeSync->Index();
    choice.StoreInto(fCoordination);
    SetAsNotModified();
}
