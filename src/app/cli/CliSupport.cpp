#include "CliSupport.h"

#include "files/ProjectFile.h"
#include "generation/Headers.h"
#include "model/AnsiText.h"
#include "model/Error.h"
#include "model/Project.h"
#include "model/Tables.h"

#include <QDir>
#include <QFileInfo>

namespace Cli {

TProject &OpenProjectFile(const QString &path)
{
    CzyscZmienne();
    SetProject(std::make_unique<TProject>());
    TProject &project = GetCurrentProject();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    OdczytProjektu(absolute, project);
    project.SetFilePath(absolute);
    PlikProjektu = TextToAnsi(absolute);
    KatalogProjektu = TextToAnsi(QFileInfo(absolute).absolutePath() + QLatin1Char('/'));
    return project;
}

TCliWorkFolder::TCliWorkFolder(const QString &compilerFolder)
    : fDir(QDir::temp().filePath(QStringLiteral("vlm_XXXXXX")))
{
    if (!fDir.isValid())
        throw TError(
            QStringLiteral("Nie można utworzyć folderu roboczego: %1").arg(fDir.errorString()));
    WriteCHeaders(fDir.path());
    fSetup.KatGCC = compilerFolder.isEmpty() ? DefaultCompilerFolder() : compilerFolder;
    fSetup.KatalogTemp = fDir.path() + QLatin1Char('/');
}

} // namespace Cli
