// "compile": builds a project's controller program with the ARM cross-compiler, into the
// project's folder, as the main window's "Kompilacja projektu" does.
#include "Command.h"

#include "files/ProjectFile.h"
#include "generation/Compiler.h"
#include "generation/Headers.h"
#include "model/Error.h"
#include "model/Project.h"
#include "model/Tables.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace {

int compile(const QStringList &arguments)
{
    const Cli::TArgs args(arguments, {QStringLiteral("--compiler-dir")}, {});
    args.expectPositional(1);
    const QString input = QFileInfo(args.positional().at(0)).absoluteFilePath();

    CzyscZmienne();
    SetProject(std::make_unique<TProject>());
    TProject &project = GetCurrentProject();
    OdczytProjektu(input, project);
    project.SetFilePath(input);

    // The headers the generated program includes live in a working folder of this run.
    QTemporaryDir work;
    if (!work.isValid())
        throw TError(
            QStringLiteral("Nie można utworzyć folderu roboczego: %1").arg(work.errorString()));
    WriteCHeaders(work.path());

    TCompilerSetup setup;
    setup.KatGCC = args.value(QStringLiteral("--compiler-dir"), DefaultCompilerFolder());
    setup.KatalogTemp = work.path();
    const TAnsiString output = KompilacjaProjektu(QFileInfo(input).absolutePath(), setup, project);
    // The output is 8-bit text (Windows-1250), as the error file keeps it.
    Cli::Out(AnsiToText(output));
    return output.isEmpty() ? Cli::ExitOk : Cli::ExitFailure;
}

const Cli::TCommandRegistration compileCommand{
    {QStringLiteral("compile"), QStringLiteral("PROJECT.prg [--compiler-dir DIR]"),
     QStringLiteral("Kompiluje program sterownika do folderu projektu (plik.so, błędy w pliku "
                    ".ERR); wypisuje komunikaty kompilatora, kod 0 tylko gdy ich nie ma."),
     compile, false,
     QStringLiteral("0 skompilowano bez komunikatów, 1 kompilator zwrócił komunikaty albo błąd "
                    "(komunikat na stderr), 2 błędne wywołanie")}};

} // namespace
