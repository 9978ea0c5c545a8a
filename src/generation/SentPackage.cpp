#include "generation/SentPackage.h"

#include "generation/PackageProject.h"
#include "model/Error.h"
#include "model/ErrorMessage.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

QString SentPackagePath(const QString &projectFile)
{
    if (projectFile.isEmpty())
        return {};
    const QFileInfo info(projectFile);
    return info.absoluteDir().filePath(info.completeBaseName() + QStringLiteral(".wyslany.vlp"));
}

void KeepSentPackage(const QString &projectFile, const QByteArray &package)
{
    const QString path = SentPackagePath(projectFile);
    if (path.isEmpty())
        return;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(package) != package.size() || !file.commit())
        throw TError(QStringLiteral("Nie można zachować wysłanej paczki %1: %2")
                         .arg(QDir::toNativeSeparators(path), file.errorString()));
}

QString TSentChanges::Summary() const
{
    if (!fKept)
        return {};
    if (!fError.isEmpty())
        return QStringLiteral("Nie można porównać z ostatnio wysłaną paczką: ") + fError;
    return QStringLiteral("Zmiany od ostatniego wysłania: %1").arg(fDifferences.size());
}

TSentChanges ChangesSinceSent(const QString &projectFile, const QByteArray &packageBeingSent)
{
    TSentChanges changes;
    const QString path = SentPackagePath(projectFile);
    changes.fKept = !path.isEmpty() && QFileInfo::exists(path);
    if (!changes.fKept)
        return changes;
    try {
        changes.fDifferences = CompareProjectDocuments(ProjectDocumentOfFile(path),
                                                       ProjectDocumentOfData(packageBeingSent));
    } catch (const std::exception &e) {
        changes.fError = ErrorMessage(e);
    }
    return changes;
}

std::function<void(QIODevice &)> CopyingPackageWriter(std::function<void(QIODevice &)> write,
                                                      std::shared_ptr<QByteArray> copy)
{
    return [write = std::move(write), copy = std::move(copy)](QIODevice &out) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        write(buffer);
        *copy = buffer.data();
        if (out.write(*copy) != copy->size())
            throw TError(QStringLiteral("Błąd zapisu paczki programu: %1").arg(out.errorString()));
    };
}
