#include "editing/programs/FlashingYellowFrame.h"

#include "model/AnsiText.h"
#include "model/Project.h"
#include "model/Tables.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TfrZM::TfrZM(QWidget *parent, TProject *project, TProgram *program)
    : TProgramEditorFrame(parent, project, program)
{
    fCopy.Load(Grupy, rc);

    auto *groupsBox =
        new QGroupBox(QStringLiteral(" Grupy sygnalizacyjne uczestniczące w ŻM"), this);
    fGroups = new QListWidget(groupsBox);
    auto *groupsLayout = new QVBoxLayout(groupsBox);
    groupsLayout->addWidget(fGroups);

    auto *exitBox = new QGroupBox(QStringLiteral("Sekwencja wyjściowa"), this);
    fRed = new QSpinBox(exitBox);
    fFlashing = new QSpinBox(exitBox);
    for (QSpinBox *spin : {fRed, fFlashing})
        spin->setRange(0, 255);
    fTMZ = new QPushButton(QStringLiteral("TMZ"), exitBox);
    fDefaults = new QPushButton(QStringLiteral("Ustawienia domyślne"), exitBox);
    auto *redRow = new QHBoxLayout;
    redRow->addWidget(fRed, 1);
    redRow->addWidget(fTMZ);
    auto *exitLayout = new QFormLayout(exitBox);
    exitLayout->addRow(QStringLiteral("Czerwone [s]:"), redRow);
    exitLayout->addRow(QStringLiteral("Żółte migające [s]:"), fFlashing);
    exitLayout->addRow(fDefaults);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(groupsBox, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(exitBox);
    right->addStretch();
    layout->addLayout(right);

    UpdateView();

    connect(fGroups, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (fUpdatingView)
            return;
        fCopy.SetTakesPart(fGroups->row(item) + 1, item->checkState() == Qt::Checked);
        SetHasChange(true);
    });
    // Every edit of the times counts, so "Anuluj" never drops one without asking.
    connect(fRed, &QSpinBox::valueChanged, this, [this](int value) {
        fCopy.ExitRed = quint8(value);
        SetHasChange(true);
    });
    connect(fFlashing, &QSpinBox::valueChanged, this, [this](int value) {
        fCopy.ExitFlashing = quint8(value);
        SetHasChange(true);
    });
    connect(fTMZ, &QPushButton::clicked, this, [this] {
        fCopy.SetRedToIntergreen(Project()->IntergreenMatrix());
        fRed->setValue(fCopy.ExitRed);
        SetHasChange(true);
    });
    connect(fDefaults, &QPushButton::clicked, this, [this] {
        fCopy.SetDefaults(Project()->IntergreenMatrix());
        fRed->setValue(fCopy.ExitRed);
        fFlashing->setValue(fCopy.ExitFlashing);
        SetHasChange(true);
    });
}

void TfrZM::UpdateView()
{
    fUpdatingView = true;
    fGroups->clear();
    for (int g = 1; g <= fCopy.GroupCount(); ++g) {
        auto *item = new QListWidgetItem(
            QStringLiteral("[%1] %2").arg(g, 2).arg(AnsiToText(Grupy[g].Nazwa)), fGroups);
        Qt::ItemFlags flags = Qt::ItemIsUserCheckable;
        if (fCopy.CanTakePartGroup(g))
            flags |= Qt::ItemIsEnabled;
        item->setFlags(flags);
        item->setCheckState(fCopy.TakesPart(g) ? Qt::Checked : Qt::Unchecked);
    }
    fRed->setValue(fCopy.ExitRed);
    fFlashing->setValue(fCopy.ExitFlashing);
    fUpdatingView = false;
}

void TfrZM::Save(TProgram *dest)
{
    fCopy.Store(Grupy, rc);
    TProgramEditorFrame::Save(dest);
}
