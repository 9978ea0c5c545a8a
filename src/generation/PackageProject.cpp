#include "generation/PackageProject.h"

#include "files/ProjectFile.h"
#include "files/ProjectJson.h"
#include "model/Error.h"
#include "model/Project.h"
#include "model/TablesAside.h"

#include <QDir>
#include <QFile>

namespace {

const QString kProjectMember = QStringLiteral("program.prg");

QString descText(const QJsonObject &desc, const char *key)
{
    return desc.value(QLatin1String(key)).toString();
}

QByteArray readWhole(const QString &path)
{
    QFile file(path);
    const auto failed = [&] {
        return TError(
            BladOtwarciaProjektu +
            QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    };
    if (!file.open(QIODevice::ReadOnly))
        throw failed();
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw failed();
    return bytes;
}

} // namespace

bool IsPackageData(const QByteArray &bytes)
{
    return bytes.startsWith("VLMP");
}

TPackageProject ReadPackageProject(const QByteArray &bytes)
{
    const TPackageContents contents = ReadPackage(bytes);
    // Every member is checked, not only the project: a package whose program or map is damaged
    // is not what was sent, whatever its project says.
    for (const TPackageMember &m : contents.fMembers) {
        if (!m.fMd5Matches)
            throw TError(QStringLiteral("Uszkodzona paczka programu: suma MD5 składnika \"%1\" nie "
                                        "zgadza się z jego zawartością")
                             .arg(m.fName));
    }
    const QJsonValue desc = contents.fDescriptor.value(QStringLiteral("desc"));
    if (!desc.isObject())
        throw TError(QStringLiteral("Uszkodzona paczka programu: brak opisu programu \"desc\""));
    const TPackageMember *project = contents.member(kProjectMember);
    if (!project || project->fContent.isEmpty())
        throw TError(QStringLiteral("Paczka programu nie zawiera projektu (składnik \"%1\")")
                         .arg(kProjectMember));

    TPackageProject out;
    const QJsonObject d = desc.toObject();
    out.fDescription.fMiasto = descText(d, "Miasto");
    out.fDescription.fObiekt = descText(d, "Obiekt");
    out.fDescription.fWersjaProgramu = descText(d, "Wersja programu");
    out.fDescription.fDataProgramu = descText(d, "Data programu");
    out.fDescription.fIdProjektu = descText(d, "Id projektu");
    out.fProjectFile = project->fContent;
    return out;
}

namespace {

// The project file in bytes: the bytes themselves, or the project of a package.
QByteArray projectFileIn(QByteArray bytes, const QString &path)
{
    if (!IsPackageData(bytes))
        return bytes;
    try {
        return ReadPackageProject(bytes).fProjectFile;
    } catch (const TError &e) {
        throw TError(
            BladOtwarciaProjektu +
            (path.isEmpty() ? QString() : QDir::toNativeSeparators(path) + QStringLiteral(": ")) +
            e.message());
    }
}

QByteArray documentAside(const QByteArray &projectFile)
{
    const TTablesAside aside;
    TProject project;
    OdczytProjektuZDanych(projectFile, project);
    return SerializeProject(project);
}

} // namespace

void ReadProjectOrPackage(const QString &path, TProject &project)
{
    OdczytProjektuZDanych(projectFileIn(readWhole(path), path), project);
}

QByteArray ProjectDocumentOfFile(const QString &path)
{
    return documentAside(projectFileIn(readWhole(path), path));
}

QByteArray ProjectDocumentOfData(const QByteArray &bytes)
{
    return documentAside(projectFileIn(bytes, QString()));
}
