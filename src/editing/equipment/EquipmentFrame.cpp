#include "editing/equipment/EquipmentFrame.h"

#include "editing/equipment/CasketFrame.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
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

    fWithoutSlotBox = new QGroupBox(QStringLiteral("Moduły bez gniazda w szafie tego typu"), this);
    auto *withoutLayout = new QVBoxLayout(fWithoutSlotBox);
    auto *withoutHint = new QLabel(
        QStringLiteral("Te moduły są w projekcie, ale szafa tego typu nie ma gniazd o ich "
                       "adresach. Liczą się do liczby grup, detektorów i wyjść; usuń zbędne."),
        fWithoutSlotBox);
    withoutHint->setWordWrap(true);
    fWithoutSlot = new QListWidget(fWithoutSlotBox);
    fWithoutSlot->setSelectionMode(QAbstractItemView::ExtendedSelection);
    fWithoutSlot->setAccessibleName(fWithoutSlotBox->title());
    fWithoutSlot->installEventFilter(this);
    fRemoveWithoutSlot = new QPushButton(QStringLiteral("U&suń zaznaczone"), fWithoutSlotBox);
    fRemoveWithoutSlot->setEnabled(false);
    withoutLayout->addWidget(withoutHint);
    withoutLayout->addWidget(fWithoutSlot, 1);
    withoutLayout->addWidget(fRemoveWithoutSlot, 0, Qt::AlignLeft);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(box);
    layout->addWidget(fWithoutSlotBox, 1);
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
    connect(fWithoutSlot, &QListWidget::itemSelectionChanged, this,
            [this] { fRemoveWithoutSlot->setEnabled(!fWithoutSlot->selectedItems().isEmpty()); });
    connect(fRemoveWithoutSlot, &QPushButton::clicked, this,
            &TEquipmentFrame::RemoveSelectedWithoutSlot);
    ShowWithoutSlot();
}

void TEquipmentFrame::ShowWithoutSlot()
{
    fWithoutSlot->clear();
    for (const TModule &module : fData.ModulesWithoutSlot()) {
        QString text = ModuleLabel(module);
        if (!module.Serial.isEmpty())
            text += QStringLiteral(", nr fabryczny %1").arg(module.Serial);
        auto *item = new QListWidgetItem(text, fWithoutSlot);
        item->setData(Qt::UserRole, module.BaseAddress);
        item->setToolTip(module.Description.Description);
    }
    fWithoutSlotBox->setVisible(fWithoutSlot->count() > 0);
    fRemoveWithoutSlot->setEnabled(false);
}

void TEquipmentFrame::RemoveSelectedWithoutSlot()
{
    const QList<QListWidgetItem *> selected = fWithoutSlot->selectedItems();
    if (selected.isEmpty())
        return;
    for (const QListWidgetItem *item : selected)
        fData.Place(QString(), item->data(Qt::UserRole).toInt());
    ShowWithoutSlot();
    SetAsModified();
}

bool TEquipmentFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == fWithoutSlot && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
            RemoveSelectedWithoutSlot();
            return true;
        }
    }
    return TSaveableFrame::eventFilter(watched, event);
}

void TEquipmentFrame::ChangeCasketType(int index)
{
    if (index < 0)
        return;
    fData.SetCasketType(TCasketType(index));
    fCasket->Rebuild();
    ShowWithoutSlot();
    SetAsModified();
}

void TEquipmentFrame::Save()
{
    fData.Store(Project());
    SetAsNotModified();
}
