// A project file dropped on the main window opens as "Otwórz projekt ..." opens it.
#pragma once

#include <QString>

#include <functional>

class QMimeData;
class QWidget;

// The project file a drop carries: one local file ending in ".prg"; empty otherwise.
QString DroppedProjectFile(const QMimeData *data);

// Makes the window accept such drops and hand the file to open.
void AcceptProjectDrops(QWidget *window, std::function<void(const QString &)> open);
