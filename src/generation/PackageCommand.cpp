/*
 * Drives the "Do pliku" command: compile, judge the compiler's output, then write the file
 * writer's package beside the project. PlikDanych first writes the package to tmp.vlp in the
 * working folder. It is read back whole and written to the target through QSaveFile, after which
 * the temporary file is removed. EksportDoPliku wraps these steps and turns every outcome and
 * every caught exception into a Questions() message.
 */
#include "generation/PackageCommand.h"

#include "generation/Compiler.h"
#include "generation/Package.h"
#include "model/Error.h"
#include "model/ErrorMessage.h"
#include "model/Project.h"
#include "model/Questions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

TCompilerVerdict JudgeCompilation(const TCompilation &compilation)
{
    if (!compilation.succeeded)
        return TCompilerVerdict::Errors;
    if (compilation.output.isEmpty())
        return TCompilerVerdict::Clean;
    // The search for "error" is case-sensitive, and any other non-empty output is Warnings;
    // "warning: unused variable" gives Warnings.
    return compilation.output.contains("error") ? TCompilerVerdict::Errors
                                                : TCompilerVerdict::Warnings;
}

QString WritePackageBesideProject(const QString &workingFolder, const TProject &project,
                                  const QString &target)
{
    QString path = target;
    if (path.isEmpty()) {
        const QString projectFile = ProjectFilePath(project);
        if (projectFile.isEmpty())
            throw TError(QStringLiteral("Projekt nie został jeszcze zapisany."));
        const QFileInfo info(projectFile);
        // completeBaseName drops only the last suffix, so a project a/b.x.y gives a/b.x.vlp.
        path = info.dir().filePath(info.completeBaseName() + QStringLiteral(".vlp"));
    }
    RefuseProjectAsCompanion(project, path);
    const QString temporary = QDir(workingFolder).filePath(QStringLiteral("tmp.vlp"));
    PlikDanych(PackageSourceFromProject(workingFolder), temporary);
    QFile packed(temporary);
    if (!packed.open(QIODevice::ReadOnly))
        throw TError(QStringLiteral("Nie można odczytać pliku %1: %2")
                         .arg(QDir::toNativeSeparators(temporary), packed.errorString()));
    // The whole package is held in memory so the target can be written in a single QSaveFile pass.
    const QByteArray bytes = packed.readAll();
    packed.close();
    // Written beside the target and renamed over it only when complete: a full disk leaves the
    // previous package as it was.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw TError(QStringLiteral("Nie można zapisać pliku %1: %2")
                         .arg(QDir::toNativeSeparators(path), out.errorString()));
    // Reached only after the commit; when any step above throws, tmp.vlp stays in the working
    // folder.
    QFile::remove(temporary);
    return path;
}

bool EksportDoPliku(const TCompilerSetup &setup, const TProject &project)
{
    const QString notWritten = QStringLiteral("Plik nie został utworzony");
    try {
        const TCompilation compilation = Kompilacja(QString(), setup, project);
        // The compiler's 8-bit output is decoded before it is shown to the user.
        const QString output = AnsiToText(compilation.output);
        switch (JudgeCompilation(compilation)) {
        case TCompilerVerdict::Clean:
            break;
        case TCompilerVerdict::Errors:
            Questions().error(KomunikatKompilatora(output));
            Questions().error(notWritten);
            return false;
        // Any answer but Yes cancels, and no package is written.
        case TCompilerVerdict::Warnings:
            if (Questions().ask(KomunikatKompilatora(output) +
                                    QStringLiteral("\nKontynuować proces?"),
                                TAskButtons::YesNo) != TAnswer::Yes) {
                Questions().information(notWritten);
                return false;
            }
            break;
        }
        const QString target = WritePackageBesideProject(setup.KatalogTemp, project);
        Questions().information(QStringLiteral("Plik: %1 został utworzony pomyślnie")
                                    .arg(QDir::toNativeSeparators(target)));
        return true;
    } catch (const std::exception &e) {
        Questions().error(ErrorMessage(e) + QLatin1Char('\n') + notWritten);
        return false;
    }
}
