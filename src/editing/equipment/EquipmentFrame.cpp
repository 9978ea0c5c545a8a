#include "editing/equipment/EquipmentFrame.h"

#include "editing/equipment/CasketFrame.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

TEquipmentFrame::TEquipmentFrame(TProject &project, QWidget *parent)
    : TSaveableFrame(project, parent)
{
    fData.Load(project);

    fCasketType = new QComboBox(this);
    fCasketType->addItems({QStringLiteral("Velmor mini (16)"), QStringLiteral("Velmor midi (32)"),
                           QStringLiteral("Velmor maxi (60)")});
    fVirtualGroups = new QSpinBox(this);
    fVirtualGroups->setRange(0, MaxVirtualGroups);
    fVirtualGroups->setToolTip(
        QStringLiteral("Grupy bez sygnalizatorów, numerowane po grupach modułów wyjściowych"));

    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->addRow(QStringLiteral("&Typ szafy:"), fCasketType);
    form->addRow(QStringLiteral("Liczba grup &wirtualnych:"), fVirtualGroups);

    auto *box = new QGroupBox(QStringLiteral("Moduły w szafie"), this);
    auto *boxLayout = new QVBoxLayout(box);
    fCasket = new TCasketFrame(fData, box);
    auto *hint = new QLabel(
        QStringLiteral("Zaznacz gniazda i wybierz moduł z menu podręcznego (prawy przycisk "
                       "myszy, klawisz Menu lub Shift+F10); klawisz Delete opróżnia gniazda."),
        box);
    hint->setWordWrap(true);
    hint->setForegroundRole(QPalette::PlaceholderText);
    boxLayout->addWidget(fCasket);
    boxLayout->addWidget(hint);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(box);
    layout->addStretch(1);

    // A value a damaged file may carry beyond the list shows as the midi view but is kept
    // until the user picks a cabinet.
    fCasketType->setCurrentIndex(fData.CasketType() <= CasketType_Maxi ? int(fData.CasketType())
                                                                       : -1);
    fVirtualGroups->setValue(fData.VirtualGroupsCount());

    connect(fCasketType, &QComboBox::currentIndexChanged, this, &TEquipmentFrame::ChangeCasketType);
    connect(fVirtualGroups, &QSpinBox::valueChanged, this, [this](int count) {
        fData.SetVirtualGroupsCount(count);
        SetAsModified();
    });
    connect(fCasket, &TCasketFrame::ModulesChanged, this, &TSaveableFrame::SetAsModified);
}

void TEquipmentFrame::ChangeCasketType(int index)
{
    if (index < 0)
        return;
    fData.SetCasketType(TCasketType(index));
    fCasket->Rebuild();
    SetAsModified();
}

void TEquipmentFrame::Save()
{
    fData.Store(Project());
    SetAsNotModified();
}
