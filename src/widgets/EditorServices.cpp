#include "widgets/EditorServices.h"

#include "model/Questions.h"

namespace {

std::unique_ptr<TEditorServices> &installed()
{
    static std::unique_ptr<TEditorServices> services = std::make_unique<TEditorServices>();
    return services;
}

} // namespace

bool TEditorServices::EditUserCode(QWidget *, TUserCodeKind, QString &)
{
    return false;
}

bool TEditorServices::EditAnsiUserCode(QWidget *parent, TUserCodeKind kind, TAnsiString &text)
{
    QString edited = AnsiToText(text);
    if (!EditUserCode(parent, kind, edited))
        return false;
    text = TextToAnsi(edited);
    return true;
}

bool TEditorServices::ChooseDetectors(QWidget *, const QStringList &, QStringList &)
{
    return false;
}

void TEditorServices::ShowCompilerErrors(QWidget *, const QString &, const TAnsiString &,
                                         const QString &message)
{
    Questions().error(message);
}

TEditorServices &EditorServices()
{
    return *installed();
}

std::unique_ptr<TEditorServices> SetEditorServices(std::unique_ptr<TEditorServices> services)
{
    if (!services)
        services = std::make_unique<TEditorServices>();
    std::swap(services, installed());
    return services;
}
