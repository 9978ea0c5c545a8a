// Project file commands: a new project, the JSON document of a project, and converting between
// the document (kept as text, e.g. in version control) and the project file.
#include "Command.h"

#include "files/ProjectFile.h"
#include "files/ProjectJson.h"
#include "model/Error.h"
#include "model/NewProject.h"
#include "model/Project.h"
#include "model/Tables.h"

#include <QDir>
#include <QFile>

namespace {

// The state after "New project": reset tables and a fresh current project.
TProject &freshProject()
{
    return ResetToNewProject();
}

TProject &openProject(const QString &path)
{
    TProject &project = freshProject();
    OdczytProjektu(path, project);
    return project;
}

int newProject(const QStringList &arguments)
{
    const Cli::TArgs args(arguments, {}, {});
    args.expectPositional(1);
    ZapisProjektu(args.positional().at(0), freshProject());
    return Cli::ExitOk;
}

int dumpProject(const QStringList &arguments)
{
    const Cli::TArgs args(arguments, {}, {});
    args.expectPositional(1);
    Cli::OutBytes(SerializeProject(openProject(args.positional().at(0))));
    return Cli::ExitOk;
}

int packProject(const QStringList &arguments)
{
    const Cli::TArgs args(arguments, {}, {});
    args.expectPositional(2);
    const QString input = args.positional().at(0);
    QFile file(input);
    if (!file.open(QIODevice::ReadOnly))
        throw TError(
            BladOtwarciaProjektu +
            QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(input), file.errorString()));
    const QByteArray document = file.readAll();
    TProject &project = freshProject();
    OdczytDokumentuUtf8(document, project);
    ZapisProjektu(args.positional().at(1), project);
    return Cli::ExitOk;
}

int saveProject(const QStringList &arguments)
{
    const Cli::TArgs args(arguments, {}, {});
    args.expectPositional(2);
    const TProject &project = openProject(args.positional().at(0));
    ZapisProjektu(args.positional().at(1), project);
    return Cli::ExitOk;
}

const Cli::TCommandRegistration newCommand{
    {QStringLiteral("new"), QStringLiteral("OUT.prg"),
     QStringLiteral("Zapisuje nowy projekt (stan po poleceniu \"Nowy projekt\")."), newProject}};

const Cli::TCommandRegistration dumpCommand{
    {QStringLiteral("dump"), QStringLiteral("PROJECT.prg"),
     QStringLiteral("Wypisuje dokument JSON, który zapisanie projektu umieściłoby w pliku."),
     dumpProject}};

const Cli::TCommandRegistration packCommand{
    {QStringLiteral("pack"), QStringLiteral("DOCUMENT.json OUT.prg"),
     QStringLiteral("Czyta dokument JSON projektu i zapisuje z niego plik projektu."),
     packProject}};

const Cli::TCommandRegistration saveCommand{
    {QStringLiteral("save"), QStringLiteral("PROJECT.prg OUT.prg"),
     QStringLiteral("Czyta plik projektu dowolnej obsługiwanej wersji i zapisuje go w bieżącej "
                    "postaci."),
     saveProject}};

} // namespace
