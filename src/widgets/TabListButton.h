// A button beside a tab bar that lists every tab in a menu, so that each of many tabs (twenty
// programs, thirty-two phases) is one choice away even when the bar shows only some of them.
#pragma once

#include <QToolButton>

class QTabBar;

class TTabListButton : public QToolButton
{
    Q_OBJECT

public:
    TTabListButton(QTabBar *tabs, QWidget *parent = nullptr);

    // The menu as it is shown: one entry per tab, the current one checked.
    QMenu *FilledMenu();

private:
    QTabBar *fTabs;
};
