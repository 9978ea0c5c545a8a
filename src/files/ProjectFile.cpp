#include "files/ProjectFile.h"

#include "files/JsonReader.h"
#include "files/LegacyReader.h"
#include "files/ProjectJson.h"
#include "files/ProjectRanges.h"
#include "model/Error.h"
#include "model/Programs.h"
#include "model/Project.h"
#include "model/Tables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

QString openingError(const QString &details, const QString &reason)
{
    QString text;
    if (!details.isEmpty())
        text = details + QStringLiteral("\r\n");
    return text + BladOtwarciaProjektu + reason;
}

QString unsupportedVersion(const TContainerVersion &version)
{
    return QStringLiteral("Nieobsługiwana wersja pliku %1.%2").arg(version[0]).arg(version[1]);
}

void readDocument(const QByteArray &document, const TContainerVersion &version, TProject &project,
                  TDocumentText text = TDocumentText::Bytes)
{
    try {
        DeserializeProject(document, project, text);
    } catch (const TJsonFormatError &e) {
        throw TError(openingError(e.detail, unsupportedVersion(version)));
    } catch (const TError &e) {
        // An unknown module name and an index outside a table keep their own message.
        throw TError(openingError(QString(), e.message()));
    }
}

// After any successful read: the header names the version, and a project always has the two
// special programs.
void finishRead(const TContainerVersion &version, TProject &project)
{
    project.Identification().GetProjVersion() =
        TVersion{version[0], version[1], version[2], version[3]};
    if (Programy.Ilosc() == 0) {
        Programy.Init();
        rc.IloscProg = quint8(Programy.Ilosc());
    }
}

QString systemError(int errnum)
{
    return QString::fromLocal8Bit(std::strerror(errnum));
}

bool renameFile(const QString &from, const QString &to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// A name beside target that no file uses yet.
QString freeNameBeside(const QString &target, const char *tag)
{
    for (;;) {
        const QString name =
            QStringLiteral("%1.%2-%3")
                .arg(target, QLatin1StringView(tag))
                .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        if (!QFileInfo::exists(name))
            return name;
    }
}

TFileSync &fileSync()
{
    static TFileSync sync = ::fsync;
    return sync;
}

// Empty when the data reached the disk, or the file system has nothing to sync (some network
// shares answer EINVAL or ENOSYS: the data is theirs already); the system's text otherwise.
QString syncFailure(int fd)
{
    if (fileSync()(fd) == 0)
        return {};
    const int err = errno;
    if (err == EINVAL || err == ENOSYS)
        return {};
    return systemError(err);
}

[[noreturn]] void saveError(const QString &fileName, const QString &reason)
{
    throw TError(QStringLiteral("Nie można zapisać pliku projektu %1:\n%2")
                     .arg(QDir::toNativeSeparators(fileName), reason));
}

} // namespace

TFileSync SetFileSync(TFileSync sync)
{
    const TFileSync previous = fileSync();
    fileSync() = sync ? sync : ::fsync;
    return previous;
}

TContainerVersion RunningContainerVersion()
{
    return {ProgramVersion.Major, ProgramVersion.Minor, ProgramVersion.Release,
            ProgramVersion.Build};
}

QByteArray ProjectFileBytes(const TProject &project)
{
    // Never a document the reader would refuse: the next save moves the last good file to
    // ".bak", and the one after that would lose it.
    CheckProjectRanges(project);
    // The document is written straight after the header, so the file is compressed in one
    // call without a second copy of the document.
    return PackProjectContent(
        SerializeProject(project, ContainerHeader(RunningContainerVersion())));
}

void ZapisProjektu(const QString &fileName, const TProject &project)
{
    // Everything that can fail for reasons of the model happens before the disk is touched.
    const QByteArray bytes = ProjectFileBytes(project);

    const QString newFile = freeNameBeside(fileName, "new");
    {
        QFile out(newFile);
        // A file that replaces another is private until it has the other's permissions: the
        // project is never readable by more people than before, not even while it is written.
        const bool replacing = QFileInfo::exists(fileName);
        const bool opened = replacing ? out.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                                                 QFile::ReadOwner | QFile::WriteOwner)
                                      : out.open(QIODevice::WriteOnly | QIODevice::NewOnly);
        if (!opened)
            saveError(fileName, out.errorString());
        bool written = out.write(bytes) == bytes.size() && out.flush();
        QString reason = written ? QString() : out.errorString();
        if (written) {
            reason = syncFailure(out.handle());
            written = reason.isEmpty();
        }
        out.close();
        if (!written || out.error() != QFileDevice::NoError) {
            const QString why = reason.isEmpty() ? out.errorString() : reason;
            QFile::remove(newFile);
            saveError(fileName, why);
        }
        if (replacing)
            out.setPermissions(QFile::permissions(fileName));
    }

    const QString bak = fileName + QStringLiteral(".bak");
    QString heldBak;
    const bool hadFile = QFileInfo::exists(fileName);
    if (hadFile) {
        // Keep the old ".bak" aside until the new file is in place, so that a failure can put
        // everything back as it was.
        if (QFileInfo::exists(bak)) {
            heldBak = freeNameBeside(bak, "old");
            if (!renameFile(bak, heldBak)) {
                const int err = errno;
                QFile::remove(newFile);
                saveError(fileName, systemError(err));
            }
        }
        if (!renameFile(fileName, bak)) {
            const int err = errno;
            if (!heldBak.isEmpty())
                renameFile(heldBak, bak);
            QFile::remove(newFile);
            saveError(fileName, systemError(err));
        }
    }
    if (!renameFile(newFile, fileName)) {
        const int err = errno;
        if (hadFile)
            renameFile(bak, fileName);
        if (!heldBak.isEmpty())
            renameFile(heldBak, bak);
        QFile::remove(newFile);
        saveError(fileName, systemError(err));
    }
    if (!heldBak.isEmpty())
        QFile::remove(heldBak);
    SetZmiana(false);
}

void OdczytProjektuZDanych(const QByteArray &fileBytes, TProject &project)
{
    TContainerContent content;
    try {
        content = UnpackProjectContainer(fileBytes);
    } catch (const TError &e) {
        throw TError(openingError(QString(), e.message()));
    }
    project.Identification().GetProjVersion() =
        TVersion{content.Version[0], content.Version[1], content.Version[2], content.Version[3]};
    if (IsLegacyVersionKey(content.VersionKey())) {
        try {
            ReadLegacyProject(content.VersionKey(), content.Data, project);
        } catch (const TError &e) {
            throw TError(openingError(QString(), e.message()));
        }
    } else {
        readDocument(content.TakeBody(), content.Version, project);
    }
    finishRead(content.Version, project);
}

void OdczytProjektu(const QString &fileName, TProject &project)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw TError(
            openingError(QString(), QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(fileName),
                                                                 file.errorString())));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw TError(
            openingError(QString(), QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(fileName),
                                                                 file.errorString())));
    file.close();
    OdczytProjektuZDanych(bytes, project);
}

void OdczytDokumentuProjektu(const QByteArray &document, TProject &project)
{
    const TContainerVersion version = RunningContainerVersion();
    readDocument(document, version, project);
    finishRead(version, project);
}

void OdczytDokumentuUtf8(const QByteArray &text, TProject &project)
{
    const TContainerVersion version = RunningContainerVersion();
    readDocument(text, version, project, TDocumentText::Utf8);
    finishRead(version, project);
}
