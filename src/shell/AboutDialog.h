// The About window: the program's name and the running version.
#pragma once

class QWidget;

void ShowAbout(QWidget *parent);
