// Import commands: a SCATS XML201 file into a project, with the options of the import dialog.
#include "Command.h"

#include "files/ProjectFile.h"
#include "import/SCATSImport.h"
#include "model/Project.h"
#include "model/Tables.h"

#include <QDir>

namespace {

// The dialog's defaults and its rules: phases need groups, transitions need phases, the matrix
// needs groups, and importing phases always creates the phase program.
TSCATSImportOptions importOptions(const Cli::TArgs &args)
{
    if (args.has(QStringLiteral("--phase-program")) &&
        args.has(QStringLiteral("--no-phase-program")))
        throw Cli::TUsageError{
            QStringLiteral("--phase-program i --no-phase-program wykluczają się")};
    if (args.has(QStringLiteral("--group-program")) &&
        args.has(QStringLiteral("--no-group-program")))
        throw Cli::TUsageError{
            QStringLiteral("--group-program i --no-group-program wykluczają się")};

    TSCATSImportOptions options;
    options.ImportGroups = !args.has(QStringLiteral("--no-groups"));
    options.ImportPhases = options.ImportGroups && !args.has(QStringLiteral("--no-phases"));
    options.ImportPhasesTransitions =
        options.ImportPhases && !args.has(QStringLiteral("--no-transitions"));
    options.ImportIntergreenMatrix =
        options.ImportGroups && !args.has(QStringLiteral("--no-matrix"));
    if (args.has(QStringLiteral("--no-phase-program")) && options.ImportPhases)
        throw Cli::TUsageError{QStringLiteral(
            "fazy są importowane do programu fazowego: --no-phase-program wymaga --no-phases "
            "lub --no-groups")};
    options.CreatePhaseProgram = !args.has(QStringLiteral("--no-phase-program"));
    options.CreateGroupProgram = !args.has(QStringLiteral("--no-group-program"));
    options.PhaseProgramName =
        args.value(QStringLiteral("--phase-program"), options.PhaseProgramName);
    options.GroupProgramName =
        args.value(QStringLiteral("--group-program"), options.GroupProgramName);
    return options;
}

int importScats(const QStringList &arguments)
{
    const Cli::TArgs args(arguments,
                          {QStringLiteral("-o"), QStringLiteral("--phase-program"),
                           QStringLiteral("--group-program")},
                          {QStringLiteral("--no-groups"), QStringLiteral("--no-phases"),
                           QStringLiteral("--no-transitions"), QStringLiteral("--no-matrix"),
                           QStringLiteral("--no-phase-program"),
                           QStringLiteral("--no-group-program")});
    args.expectPositional(2);
    if (!args.has(QStringLiteral("-o")) || args.value(QStringLiteral("-o")).isEmpty())
        throw Cli::TUsageError{QStringLiteral("brak pliku wynikowego (-o OUT.prg)")};
    const TSCATSImportOptions options = importOptions(args);

    // The SCATS file is read and checked before the project is touched.
    const std::unique_ptr<TSCATSFile> scats = OpenSCATS(args.positional().at(0));

    CzyscZmienne();
    SetProject(std::make_unique<TProject>());
    TProject &project = GetCurrentProject();
    OdczytProjektu(args.positional().at(1), project);
    CheckSCATSGroupCount(*scats, rc.IloscGrup);

    TSCATSImport(project).ImportSCATS(*scats, options);
    const QString output = args.value(QStringLiteral("-o"));
    ZapisProjektu(output, project);
    Cli::Out(QStringLiteral("Zaimportowano %1 grup, %2 faz, %3 przejść: %4\n")
                 .arg(scats->Groups().size())
                 .arg(scats->Phases().size())
                 .arg(scats->PhasesTransitions().size())
                 .arg(QDir::toNativeSeparators(output)));
    return Cli::ExitOk;
}

const Cli::TCommandRegistration importScatsCommand{
    {QStringLiteral("import-scats"),
     QStringLiteral("FILE.xml PROJECT.prg -o OUT.prg [--no-groups] [--no-phases] "
                    "[--no-transitions] [--no-matrix] [--phase-program NAME | --no-phase-program] "
                    "[--group-program NAME | --no-group-program]"),
     QStringLiteral("Importuje grupy, fazy, przejścia i czasy międzyzielone z pliku SCATS XML201 "
                    "do projektu i zapisuje wynik w OUT.prg."),
     importScats}};

} // namespace
