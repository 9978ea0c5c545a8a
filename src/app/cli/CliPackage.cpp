// Program package commands: inspecting a ".vlp" file.
#include "Command.h"

#include "generation/Package.h"
#include "model/Error.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

int packageInfo(const QStringList &arguments)
{
    const Cli::TArgs args(arguments, {}, {});
    args.expectPositional(1);
    const QString path = args.positional().at(0);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TError(
            QStringLiteral("Nie można otworzyć pliku %1: %2").arg(path, file.errorString()));
    const TPackageContents contents = ReadPackage(file.readAll());

    QJsonObject info = contents.fDescriptor;
    info.remove(QStringLiteral("files"));
    QJsonArray members;
    QStringList mismatched;
    for (const TPackageMember &m : contents.fMembers) {
        members.append(QJsonObject{{QStringLiteral("name"), m.fName},
                                   {QStringLiteral("md5"), m.fMd5},
                                   {QStringLiteral("compr"), m.fCompr},
                                   {QStringLiteral("len"), m.fLen},
                                   {QStringLiteral("md5_ok"), m.fMd5Matches}});
        if (!m.fMd5Matches)
            mismatched << m.fName;
    }
    info.insert(QStringLiteral("files"), members);
    info.insert(QStringLiteral("encoding"), contents.fDescriptorUtf8
                                                ? QStringLiteral("utf-8")
                                                : QStringLiteral("windows-1250"));
    Cli::OutBytes(QJsonDocument(info).toJson(QJsonDocument::Indented));
    if (!mismatched.isEmpty()) {
        throw TError(QStringLiteral("Suma MD5 nie zgadza się z zawartością: %1")
                         .arg(mismatched.join(QStringLiteral(", "))));
    }
    return Cli::ExitOk;
}

const Cli::TCommandRegistration info{
    {QStringLiteral("package-info"), QStringLiteral("FILE.vlp"),
     QStringLiteral("Pokazuje opis paczki programu i sprawdza sumy MD5 jej składników (JSON)."),
     packageInfo}};

} // namespace
