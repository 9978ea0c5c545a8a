#include "shell/SideBarWidget.h"

#include "shell/Kreator.h"
#include "shell/ShellIcons.h"

#include <QAction>
#include <QListWidget>
#include <QToolBox>
#include <QVBoxLayout>

namespace {

QListWidget *makeList(QWidget *parent)
{
    auto *list = new QListWidget(parent);
    list->setIconSize(QSize(20, 20));
    list->setFrameShape(QFrame::NoFrame);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSpacing(1);
    return list;
}

} // namespace

TSideBarWidget::TSideBarWidget(TKreator &kreator, const QList<QAction *> &debugActions,
                               QWidget *parent)
    : QWidget(parent), fKreator(kreator), fDebugActions(debugActions)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    fPanels = new QToolBox(this);
    layout->addWidget(fPanels);

    fSteps = makeList(fPanels);
    fSteps->setAccessibleName(QStringLiteral("Programowanie"));
    for (int i = 0; i < TKreator::StepCount; ++i)
        fSteps->addItem(TKreator::StepCaption(i));
    fPanels->addItem(fSteps, QStringLiteral("Programowanie"));

    fTests = makeList(fPanels);
    fTests->setAccessibleName(QStringLiteral("Testowanie"));
    for (QAction *action : fDebugActions) {
        auto *item = new QListWidgetItem(action->text(), fTests);
        item->setToolTip(action->toolTip());
        connect(action, &QAction::changed, this, &TSideBarWidget::updateTests);
    }
    fPanels->addItem(fTests, QStringLiteral("Testowanie"));

    // Enter and a double click both run the item (itemActivated covers both).
    connect(fSteps, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { Q_EMIT stepChosen(fSteps->row(item)); });
    connect(fTests, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        QAction *action = fDebugActions.value(fTests->row(item));
        if (action && action->isEnabled())
            action->trigger();
    });
    connect(&fKreator, &TKreator::stepsChanged, this, &TSideBarWidget::updateSteps);
    updateSteps();
    updateTests();
}

void TSideBarWidget::updateSteps()
{
    const TKreator::TSteps &steps = fKreator.Steps();
    for (int i = 0; i < TKreator::StepCount; ++i) {
        QListWidgetItem *item = fSteps->item(i);
        item->setHidden(!steps[i].Visible);
        item->setIcon(StepIcon(steps[i].Image));
    }
}

void TSideBarWidget::updateTests()
{
    for (int i = 0; i < fDebugActions.size(); ++i) {
        QListWidgetItem *item = fTests->item(i);
        const QAction *action = fDebugActions[i];
        Qt::ItemFlags flags = item->flags();
        flags.setFlag(Qt::ItemIsEnabled, action->isEnabled());
        item->setFlags(flags);
        item->setIcon(action->icon());
    }
}
