// Generation commands: the C headers of the controller interface and the C program of a project.
#include "Command.h"

#include "files/ProjectFile.h"
#include "generation/Generator.h"
#include "generation/Headers.h"
#include "model/Error.h"
#include "model/Project.h"
#include "model/Tables.h"

#include <QDir>

namespace {

// The path with its last extension replaced (or appended when it has none).
QString withExtension(const QString &path, const QString &extension)
{
    const qsizetype slash =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return (dot > slash ? path.left(dot) : path) + extension;
}

int writeHeaders(const QStringList &arguments)
{
    const Cli::TArgs args(arguments, {}, {});
    args.expectPositional(1);
    const QString folder = args.positional().at(0);
    if (!QDir().mkpath(folder))
        throw TError(
            QStringLiteral("Nie można utworzyć folderu %1").arg(QDir::toNativeSeparators(folder)));
    WriteCHeaders(folder);
    return Cli::ExitOk;
}

int generate(const QStringList &arguments)
{
    const Cli::TArgs args(arguments, {QStringLiteral("-o")}, {});
    args.expectPositional(1);
    const QString input = args.positional().at(0);
    const QString output = args.value(QStringLiteral("-o"), withExtension(input, ".cpp"));

    CzyscZmienne();
    SetProject(std::make_unique<TProject>());
    TProject &project = GetCurrentProject();
    OdczytProjektu(input, project);
    EksportC(output, project);
    Cli::Out(QStringLiteral("Wygenerowano: %1\n").arg(QDir::toNativeSeparators(output)));
    return Cli::ExitOk;
}

const Cli::TCommandRegistration headers{
    {QStringLiteral("headers"), QStringLiteral("DIR"),
     QStringLiteral("Zapisuje do folderu cztery nagłówki C interfejsu sterownika."), writeHeaders}};

const Cli::TCommandRegistration generation{
    {QStringLiteral("generate"), QStringLiteral("PROJECT.prg [-o OUT]"),
     QStringLiteral("Generuje program C projektu (domyślnie obok projektu, z rozszerzeniem .cpp)."),
     generate}};

} // namespace
