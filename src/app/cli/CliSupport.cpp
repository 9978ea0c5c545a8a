#include "CliSupport.h"
#include "Command.h"

#include "files/ProjectFile.h"
#include "generation/Headers.h"
#include "model/AnsiText.h"
#include "model/Error.h"
#include "model/Project.h"
#include "model/Tables.h"
#include "transitions/GeometrySafety.h"
#include "transitions/SafetyCheck.h"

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

void RefuseUnsafeProject(const TProject &project, bool allowUnsafe)
{
    const std::vector<TSafetyViolation> violations = CheckProjectSafety(Programy, project);
    if (violations.empty())
        return;
    const QString lines = QString::fromUtf8(FormatViolations(violations, Programy));
    if (allowUnsafe) {
        Err(QStringLiteral("Uwaga: projekt narusza bezpieczeństwo sygnalizacji (naruszeń: %1), "
                           "--allow-unsafe\n")
                .arg(violations.size()));
        return;
    }
    throw TError(lines +
                 QStringLiteral("Naruszeń: %1\nProjekt narusza bezpieczeństwo sygnalizacji; aby "
                                "mimo to kontynuować, podaj --allow-unsafe")
                     .arg(violations.size()));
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
