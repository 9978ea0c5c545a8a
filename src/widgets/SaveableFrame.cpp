#include "widgets/SaveableFrame.h"

TSaveableFrame::TSaveableFrame(TProject &project, QWidget *parent)
    : QWidget(parent), fProject(project)
{}

void TSaveableFrame::SetAsModified()
{
    fIsModified = true;
    Q_EMIT ContentChanged();
}

void TSaveableFrame::SetAsNotModified()
{
    fIsModified = false;
    Q_EMIT ContentChanged();
}
