#include "editing/usercode/ProgramEditorFrame.h"

#include "model/Programs.h"

#include <QLabel>
#include <QVBoxLayout>

TProgramEditorFrame::TProgramEditorFrame(QWidget *parent, TProject *project, TProgram *program)
    : QWidget(parent), fProject(project), fProgram(program)
{}

void TProgramEditorFrame::SetHasChange(bool value)
{
    if (fUpdatingView)
        return;
    fHasChange = value;
    Q_EMIT OnHasChangeChange(this);
}

void TProgramEditorFrame::GetValidationErrors(QStringList &) const {}

void TProgramEditorFrame::Save(TProgram *dest)
{
    if (dest && fProgram)
        fProgram->KopiujDo(*dest);
}

TProgramNotEditedFrame::TProgramNotEditedFrame(QWidget *parent, TProject *project,
                                               TProgram *program)
    : TProgramEditorFrame(parent, project, program)
{
    fMessage = new QLabel(this);
    fMessage->setWordWrap(true);
    fMessage->setAlignment(Qt::AlignCenter);
    fMessage->setText(
        IsTrends(program)
            ? QStringLiteral("Program TRENDS nie jest edytowany w tym oknie.\nPozostaje bez zmian.")
            : QStringLiteral("Programy tego rodzaju nie są jeszcze edytowane w tym oknie.\n"
                             "Program pozostaje bez zmian."));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fMessage);
}

QString TProgramNotEditedFrame::Message() const
{
    return fMessage->text();
}

void TProgramNotEditedFrame::Save(TProgram *) {}

TProgramFrameFactory &ProgramFrameFactory()
{
    static TProgramFrameFactory factory;
    return factory;
}
