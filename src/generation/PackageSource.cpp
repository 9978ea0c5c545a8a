#include "generation/Package.h"

#include "generation/Compiler.h"

#include "model/AnsiText.h"
#include "model/Error.h"
#include "model/NetworkFields.h"
#include "model/Project.h"
#include "model/Tables.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The project's path with another extension, or nothing for an unsaved project.
QString companion(const QString &projectFile, const QString &extension)
{
    if (projectFile.isEmpty())
        return {};
    const QFileInfo info(projectFile);
    return info.dir().filePath(info.completeBaseName() + extension);
}

} // namespace

TPackageSource PackageSourceFromProject(const QString &workingFolder)
{
    const TProject &project = GetCurrentProject();
    const TIdentification &id = project.Identification();
    TPackageSource source;
    source.fDescription = {id.City(), id.ObjectName(), id.ProgramVersion(), id.ProgramDate(),
                           AnsiToText(rc.NazwaSter)};
    source.fObjectFile = QDir(workingFolder).filePath(QStringLiteral("plik.so"));
    source.fProjectFile = ProjectFilePath(project);
    source.fMapFile = companion(source.fProjectFile, QStringLiteral(".svg"));
    source.fTrendsFile = companion(source.fProjectFile, QStringLiteral(".vxb"));
    const QString broken = NetworkFieldWithLineBreak(project.NetworkConfiguration());
    if (!broken.isEmpty())
        throw TError(QStringLiteral("Ustawienie sieci \"%1\" zawiera znak końca wiersza: "
                                    "plik network.conf nie zostanie zapisany.")
                         .arg(broken));
    source.fNetworkConf = project.NetworkConfiguration().ToString();
    return source;
}
