#include "shell/StartUp.h"

#include "editing/usercode/EditorFontSetup.h"
#include "generation/CompilerSetup.h"
#include "settings/Settings.h"

#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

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

bool LoadQtTranslations()
{
    // Qt's own texts (standard dialogs, message box buttons, context menus) in the system's
    // language; the translator lives as long as the application.
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
        return true;
    }
    delete translator;
    return false;
}
