#include "shell/StartUp.h"

#include "editing/usercode/EditorFontSetup.h"
#include "generation/CompilerSetup.h"
#include "settings/Settings.h"

#include <QGuiApplication>

void ApplyCompilerSettings()
{
    TCompilerSetup &setup = CompilerSetup();
    setup.KatGCC = Settings().KatGCC;
    setup.ZawszeKompiluj = Settings().ZawszeKompiluj;
    EditorFontSetup().Name = Settings().EditorFontName;
    EditorFontSetup().Size = Settings().EditorFontSize;
}

void SetApplicationIdentity()
{
    QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
    QGuiApplication::setDesktopFileName(QStringLiteral("velmora"));
}
