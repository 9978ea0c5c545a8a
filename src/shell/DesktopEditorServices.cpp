#include "shell/DesktopEditorServices.h"

#include "editing/detectors/DetectorsSelectorDialog.h"
#include "editing/usercode/ConditionEditorDialog.h"
#include "generation/CompilerErrorsWindow.h"

bool TDesktopEditorServices::EditUserCode(QWidget *parent, TUserCodeKind kind, QString &text)
{
    return TfEditor::Execute(parent, EditorKind(kind), text);
}

bool TDesktopEditorServices::ChooseDetectors(QWidget *parent, const QStringList &available,
                                             QStringList &chosen)
{
    TDetectorsSelector selector(available, chosen, parent);
    if (selector.exec() != QDialog::Accepted)
        return false;
    chosen = selector.GetSelectedDetectors();
    return true;
}

void TDesktopEditorServices::ShowCompilerErrors(QWidget *parent, const QString &caption,
                                                const TAnsiString &output, const QString &message)
{
    TfKompErr::Execute(caption, output, message, parent);
}
