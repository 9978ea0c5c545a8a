#include "generation/CompilerSetup.h"

#include <QCoreApplication>
#include <QDir>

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
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("compiler/bin"));
}
