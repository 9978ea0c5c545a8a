#include "PackageCommand.h"

#include "generation/Compiler.h"
#include "generation/Package.h"
#include "model/Error.h"
#include "model/Project.h"
#include "model/Questions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TCompilerVerdict JudgeCompilerOutput(const QString &output)
{
    if (output.isEmpty())
        return TCompilerVerdict::Clean;
    return output.contains(QLatin1String("error")) ? TCompilerVerdict::Errors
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
        path = info.dir().filePath(info.completeBaseName() + QStringLiteral(".vlp"));
    }
    const QString temporary = QDir(workingFolder).filePath(QStringLiteral("tmp.vlp"));
    PlikDanych(PackageSourceFromProject(workingFolder), temporary);
    if (QFile::exists(path) && !QFile::remove(path))
        throw TError(
            QStringLiteral("Nie można zastąpić pliku %1").arg(QDir::toNativeSeparators(path)));
    // rename fails across file systems (the working folder lies in /tmp); copy then.
    if (!QFile::rename(temporary, path)) {
        if (!QFile::copy(temporary, path))
            throw TError(
                QStringLiteral("Nie można zapisać pliku %1").arg(QDir::toNativeSeparators(path)));
        QFile::remove(temporary);
    }
    return path;
}

bool EksportDoPliku(const TCompilerSetup &setup, const TProject &project)
{
    const QString notWritten = QStringLiteral("Plik nie został utworzony");
    try {
        const QString output = AnsiToText(KompilacjaProjektu(QString(), setup, project));
        switch (JudgeCompilerOutput(output)) {
        case TCompilerVerdict::Clean:
            break;
        case TCompilerVerdict::Errors:
            Questions().error(
                QStringLiteral("Kompilator zwrócił komunikat:\n%1Szczegóły w pliku *.ERR")
                    .arg(output));
            Questions().error(notWritten);
            return false;
        case TCompilerVerdict::Warnings:
            if (Questions().ask(QStringLiteral("Kompilator zwrócił komunikat:\n%1Szczegóły w pliku "
                                               "*.ERR\nKontynuować proces?")
                                    .arg(output),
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
    } catch (const TError &e) {
        Questions().error(e.message() + QLatin1Char('\n') + notWritten);
        return false;
    }
}
