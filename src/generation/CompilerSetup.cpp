#include "generation/CompilerSetup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString TCompilerSetup::CompilerPath() const
{
    return QDir(KatGCC).filePath(QStringLiteral("gcc"));
}

TCompilerSetup &CompilerSetup()
{
    static TCompilerSetup setup{DefaultCompilerFolder(), QDir::tempPath(), false};
    return setup;
}

QString DefaultCompilerFolder()
{
    QString exeFolder = QCoreApplication::applicationDirPath();
    if (exeFolder.isEmpty())
        exeFolder = QDir::currentPath();
    return DefaultCompilerFolderFor(exeFolder);
}

QString DefaultCompilerFolderFor(const QString &exeFolder)
{
    const QDir exe(exeFolder);
    const QString beside = QDir::cleanPath(exe.filePath(QStringLiteral("compiler/bin")));
    const QString installed =
        QDir::cleanPath(exe.filePath(QStringLiteral(VELMORA_COMPILER_FROM_BINDIR)));
    for (const QString &folder : {beside, installed}) {
        if (QFileInfo::exists(folder + QStringLiteral("/gcc")))
            return folder;
    }
    return beside;
}
