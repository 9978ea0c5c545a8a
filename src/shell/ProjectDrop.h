// A project file dropped on the main window opens as "Otwórz projekt ..." opens it, a program
// package as "Ze sterownika" opens it.
#pragma once

#include <QString>

#include <functional>

class QMimeData;
class QWidget;

// The file a drop carries: one local file ending in ".prg" or ".vlp"; empty otherwise.
QString DroppedProjectFile(const QMimeData *data);

// Makes the window accept such drops and hand the file to open.
void AcceptProjectDrops(QWidget *window, std::function<void(const QString &)> open);
