#include "editing/equipment/ControllerRoleMasterFrame.h"

#include "editing/equipment/ControllerSettings.h"
#include "widgets/RadioGroupWidget.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

TControllerRoleMasterFrame::TControllerRoleMasterFrame(TProject &project,
                                                       TCoordination &coordination, QWidget *parent)
    : TSaveableFrame(project, parent), fCoordination(coordination)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *media = new QGroupBox(QStringLiteral("Medium:"), this);
    auto *mediaLayout = new QHBoxLayout(media);
    fLanQ38 = new QCheckBox(QStringLiteral("LAN (Q38)"), media);
    fLan = new QCheckBox(QStringLiteral("LAN"), media);
    fRs485 = new QCheckBox(QStringLiteral("RS-485"), media);
    fLanQ38->setObjectName(QStringLiteral("lanQ38"));
    fLan->setObjectName(QStringLiteral("lan"));
    fRs485->setObjectName(QStringLiteral("rs485"));
    mediaLayout->addWidget(fLanQ38);
    mediaLayout->addWidget(fLan);
    mediaLayout->addWidget(fRs485);
    mediaLayout->addStretch();
    layout->addWidget(media);

    fTbSource = new TRadioGroupWidget(
        QStringLiteral("Synchronizacja TB:"),
        {QStringLiteral("Brak"), QStringLiteral("Czas"), QStringLiteral("We 8")}, Qt::Horizontal,
        this);
    fTbSource->setObjectName(QStringLiteral("tbSource"));
    layout->addWidget(fTbSource);
    fTimeSync = new TRadioGroupWidget(QStringLiteral("Źródło czasu:"),
                                      {QStringLiteral("Brak"), QStringLiteral("CorvexHub"),
                                       QStringLiteral("Serwer NTP"), QStringLiteral("GPS")},
                                      Qt::Horizontal, this);
    fTimeSync->setObjectName(QStringLiteral("timeSync"));
    layout->addWidget(fTimeSync);
    layout->addStretch();

    const TMasterChoice choice = TMasterChoice::Of(fCoordination);
    fLanQ38->setChecked(choice.lanQ38);
    fLan->setChecked(choice.lan);
    fRs485->setChecked(choice.rs485);
    fTbSource->SetIndex(choice.tbSource);
    fTimeSync->SetIndex(choice.timeSync);

    for (QCheckBox *box : {fLanQ38, fLan, fRs485})
        connect(box, &QCheckBox::toggled, this, &TSaveableFrame::SetAsModified);
    connect(fTbSource, &TRadioGroupWidget::IndexChanged, this, &TSaveableFrame::SetAsModified);
    connect(fTimeSync, &TRadioGroupWidget::IndexChanged, this, &TSaveableFrame::SetAsModified);
}

void TControllerRoleMasterFrame::Save()
{
    TMasterChoice choice;
    choice.lanQ38 = fLanQ38->isChecked();
    choice.lan = fLan->isChecked();
    choice.rs485 = fRs485->isChecked();
    choice.tbSource = fTbSource->Index();
    choice.timeSync = fTimeSync->Index();
    choice.StoreInto(fCoordination);
    SetAsNotModified();
}
