#include "widgets/TabListButton.h"

#include <QMenu>
#include <QTabBar>

TTabListButton::TTabListButton(QTabBar *tabs, QWidget *parent) : QToolButton(parent), fTabs(tabs)
{
    setArrowType(Qt::DownArrow);
    setPopupMode(QToolButton::InstantPopup);
    setToolTip(QStringLiteral("Lista wszystkich kart"));
    setAccessibleName(toolTip());
    setMenu(new QMenu(this));
    connect(menu(), &QMenu::aboutToShow, this, &TTabListButton::FilledMenu);
}

QMenu *TTabListButton::FilledMenu()
{
    QMenu *list = menu();
    list->clear();
    for (int i = 0; i < fTabs->count(); ++i) {
        // A tab's text is shown as it is: an '&' in it is no accelerator here.
        QString text = fTabs->tabText(i);
        text.replace(u'&', QStringLiteral("&&"));
        QAction *entry = list->addAction(text);
        entry->setCheckable(true);
        entry->setChecked(i == fTabs->currentIndex());
        entry->setEnabled(fTabs->isTabEnabled(i));
        connect(entry, &QAction::triggered, fTabs, [tabs = fTabs, i] { tabs->setCurrentIndex(i); });
    }
    return list;
}
