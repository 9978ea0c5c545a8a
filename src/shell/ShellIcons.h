// The shell's small pictures, drawn rather than shipped so they stay sharp at any screen scale:
// the guided steps' done / not done / error marks and the connection states of the status bar.
#pragma once

#include "shell/Kreator.h"

#include <QIcon>

QIcon StepIcon(TStepImage image);

// Images of the shared list used by the status bar: 1 connected, 2 disconnected, 3 connecting.
QIcon ConnectionIcon(int image);

// The program's icon (a signal head), also installed for the desktop.
QIcon ApplicationIcon();
