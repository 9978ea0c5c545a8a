#include "shell/StartUp.h"

#include "editing/EditorFontSetup.h"
#include "generation/CompilerSetup.h"
#include "model/Project.h"
#include "model/Tables.h"
#include "shell/Settings.h"

#include <QGuiApplication>

#include <memory>

void ApplyCompilerSettings()
{
    TCompilerSetup &setup = CompilerSetup();
    setup.KatGCC = Settings().KatGCC;
    setup.ZawszeKompiluj = Settings().ZawszeKompiluj;
    EditorFontSetup().Name = Settings().EditorFontName;
    EditorFontSetup().Size = Settings().EditorFontSize;
}

void StartWithNewProject()
{
    rc = TRC{};
    CzyscZmienne();
    SetProject(std::make_unique<TProject>());
}

TProject &ResetToNewProject()
{
    SetProject(std::make_unique<TProject>());
    CzyscZmienne();
    rc.Menu = -1;
    return GetCurrentProject();
}

void SetApplicationIdentity()
{
    QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
    QGuiApplication::setDesktopFileName(QStringLiteral("velmora"));
}
