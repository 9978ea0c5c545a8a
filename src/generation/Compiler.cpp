#include "generation/Compiler.h"

#include "generation/Generator.h"
#include "generation/Precompiler.h"
#include "model/Error.h"
#include "model/Project.h"
#include "model/Tables.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

TCommandLine CompileCommand(const TCompilerSetup &setup, const QString &objectFile,
                            const QString &cFile)
{
    // No shell is involved: "-I" and the folder travel as one argument, so a folder with
    // spaces needs no quotes.
    return {setup.CompilerPath(),
            {QStringLiteral("-shared"), QStringLiteral("-nostdlib"), QStringLiteral("-s"),
             QStringLiteral("-O3"), QStringLiteral("-mcpu=arm920t"),
             QStringLiteral("-mtune=arm920t"), QStringLiteral("-o"), objectFile, cFile,
             QStringLiteral("-I") + setup.KatalogTemp, QStringLiteral("-Wall")},
            // Toolchains that find their own parts relative to the current folder expect it.
            setup.KatGCC};
}

QString CompileCommandText(const TCompilerSetup &setup, const QString &objectFile,
                           const QString &cFile)
{
    return QStringLiteral("\"%1\" -shared -nostdlib -s -O3 -mcpu=arm920t -mtune=arm920t -o \"%2\" "
                          "\"%3\" -I\"%4\" -Wall")
        .arg(setup.CompilerPath(), objectFile, cFile, setup.KatalogTemp);
}

namespace {

// The path with the last extension of its file name replaced ("a.b.prg" → "a.b" + extension).
QString withExtension(const QString &path, const QString &extension)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return info.dir().filePath((dot > 0 ? name.left(dot) : name) + extension);
}

} // namespace

QString ErrorFilePath(const QString &projectFile, const QString &outputFolder)
{
    if (projectFile.isEmpty())
        return QDir(outputFolder).filePath(QStringLiteral("plik.ERR"));
    return withExtension(projectFile, QStringLiteral(".ERR"));
}

QString ProjectFilePath(const TProject &project)
{
    return !project.FilePath().isEmpty() ? project.FilePath() : AnsiToText(PlikProjektu);
}

void RefuseProjectAsCompanion(const TProject &project, const QString &companion)
{
    const QString projectFile = ProjectFilePath(project);
    if (projectFile.isEmpty())
        return;
    const QFileInfo a(projectFile);
    const QFileInfo b(companion);
    const bool same = a.absoluteFilePath() == b.absoluteFilePath() ||
                      (a.exists() && b.exists() && a.canonicalFilePath() == b.canonicalFilePath());
    if (same)
        throw TError(QStringLiteral("Plik %1 jest plikiem projektu i nie zostanie zastąpiony. "
                                    "Zapisz projekt z rozszerzeniem .prg.")
                         .arg(QDir::toNativeSeparators(companion)));
}

TCompilation Kompilacja(const QString &outputFolder, const TCompilerSetup &setup,
                        const TProject &project)
{
    const QDir out(QDir(outputFolder.isEmpty() ? setup.KatalogTemp : outputFolder).absolutePath());
    const QString cFile = out.filePath(CFileName);
    const QString objectFile = out.filePath(ObjectFileName);
    const QString errorFile = ErrorFilePath(ProjectFilePath(project), out.path());
    const TCommandLine command = CompileCommand(setup, objectFile, cFile);
    RefuseProjectAsCompanion(project, errorFile);

    TworzNazwy(project);
    EksportC(cFile, project);
    if (QFileInfo::exists(objectFile) && !QFile::remove(objectFile))
        throw TError(QStringLiteral("Nie można usunąć pliku \"%1\".")
                         .arg(QDir::toNativeSeparators(objectFile)));

    const TCommandResult run = RunCommand(command);
    TCompilation result;
    result.output = run.output;
    result.succeeded = run.succeeded();
    if (result.succeeded && !QFileInfo::exists(objectFile)) {
        // A compiler that says nothing and leaves nothing has not compiled anything.
        result.succeeded = false;
        if (!result.output.isEmpty() && !result.output.endsWith('\n'))
            result.output += '\n';
        result.output += TextToAnsi(QStringLiteral("Kompilator nie utworzył pliku \"%1\".")
                                        .arg(QDir::toNativeSeparators(objectFile))) +
                         '\n';
    }
    result.output = NormaliseLineEnds(result.output);

    QSaveFile err(errorFile);
    const QByteArray bytes =
        TextToAnsi(CompileCommandText(setup, objectFile, cFile)) + "\r\n" + result.output;
    if (!err.open(QIODevice::WriteOnly) || err.write(bytes) != bytes.size() || !err.commit())
        throw TError(QStringLiteral("Nie można zapisać pliku \"%1\": %2")
                         .arg(QDir::toNativeSeparators(errorFile), err.errorString()));
    return result;
}

TAnsiString KompilacjaProjektu(const QString &outputFolder, const TCompilerSetup &setup,
                               const TProject &project)
{
    return Kompilacja(outputFolder, setup, project).output;
}

QString KomunikatKompilatora(const QString &output)
{
    return QStringLiteral("Kompilator zwrócił komunikat:\n%1Szczegóły w pliku *.ERR").arg(output);
}

QString KompilacjaDoPaczki(const TCompilerSetup &setup, const TProject &project)
{
    const TCompilation compilation = Kompilacja(QString(), setup, project);
    const QString output = AnsiToText(compilation.output);
    if (!compilation.succeeded)
        throw TError(KomunikatKompilatora(output));
    return output;
}

TAnsiString KompilacjaProjektuWKatalogu(const TProject &project)
{
    const QString projectFile = ProjectFilePath(project);
    const QString folder =
        projectFile.isEmpty() ? QString() : QFileInfo(projectFile).absolutePath();
    return KompilacjaProjektu(folder, CompilerSetup(), project);
}

QString DoPlikuCPP(const TProject &project)
{
    const QString projectFile = ProjectFilePath(project);
    if (projectFile.isEmpty())
        throw TError(QStringLiteral("Projekt nie został jeszcze zapisany: zapisz go, aby "
                                    "wygenerować plik C obok pliku projektu."));
    const QFileInfo info(projectFile);
    const QString name = info.fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString path =
        info.dir().filePath((dot > 0 ? name.left(dot) : name) + QStringLiteral(".cpp"));
    RefuseProjectAsCompanion(project, path);
    EksportC(path, project);
    return QStringLiteral("Wygenerowano: ") + QDir::toNativeSeparators(path);
}
