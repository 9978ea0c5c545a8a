#include "editing/equipment/Outs24VLampDialog.h"

#include "editing/equipment/Outs24VData.h"
#include "model/Names.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfTypLampki::TfTypLampki(int typ, int grupa, int detektor, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Lampka przycisku pieszego"));
    fKind = new QComboBox(this);
    for (const QString &name : cTypLampki)
        fKind->addItem(name);
    fKind->setCurrentIndex(typ >= 0 && typ < fKind->count() ? typ : -1);

    fDetector = new QComboBox(this);
    int current = -1;
    for (const TLampChoice &choice : TOuts24VData::LampDetectors()) {
        if (choice.Value == detektor && current < 0)
            current = fDetector->count();
        fDetector->addItem(choice.Text, choice.Value);
    }
    fDetector->setCurrentIndex(current);

    fGroup = new QComboBox(this);
    for (const TLampChoice &choice : TOuts24VData::LampGroups())
        fGroup->addItem(choice.Text, choice.Value);
    fGroup->setCurrentIndex(grupa >= 1 && grupa <= fGroup->count() ? grupa - 1 : -1);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Typ lampki:"), fKind);
    form->addRow(QStringLiteral("Przypisana do detektora:"), fDetector);
    form->addRow(QStringLiteral("Przypisana do grupy:"), fGroup);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    fOk = buttons->button(QDialogButtonBox::Ok);
    fOk->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Anuluj"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // Wide enough for the whole caption on the window's title bar.
    setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + 12 * fontMetrics().height());

    for (QComboBox *list : {fKind, fDetector, fGroup})
        connect(list, &QComboBox::currentIndexChanged, this, &TfTypLampki::UpdateOk);
    UpdateOk();
}

int TfTypLampki::Typ() const
{
    return qMax(0, fKind->currentIndex());
}

int TfTypLampki::Grupa() const
{
    return fGroup->currentData().toInt();
}

int TfTypLampki::Detektor() const
{
    return fDetector->currentData().toInt();
}

void TfTypLampki::UpdateOk()
{
    fOk->setEnabled(fKind->currentIndex() >= 0 && fDetector->currentIndex() >= 0 &&
                    fGroup->currentIndex() >= 0);
}
