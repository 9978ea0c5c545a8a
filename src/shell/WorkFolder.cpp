#include "shell/WorkFolder.h"

#include "generation/CompilerSetup.h"
#if __has_include("generation/Headers.h")
#include "generation/Headers.h"
#define VELMORA_HAS_C_HEADERS 1
#endif
#include "model/Error.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>

namespace {

QString &currentFolder()
{
    static QString folder;
    return folder;
}

} // namespace

TWorkFolder::TWorkFolder(const QString &parent)
{
    const QDir base(parent.isEmpty() ? QDir::tempPath() : parent);
    const QString stamp = QString::number(QDateTime::currentMSecsSinceEpoch());
    // Two programs started within the same millisecond must not share a folder.
    QString name = QStringLiteral("vlm_") + stamp;
    for (int n = 1; base.exists(name); ++n)
        name = QStringLiteral("vlm_%1_%2").arg(stamp).arg(n);
    if (!base.mkpath(name))
        throw TError(QStringLiteral("Nie można utworzyć katalogu roboczego %1")
                         .arg(QDir::toNativeSeparators(base.filePath(name))));
    fPath = QDir::cleanPath(base.absoluteFilePath(name)) + u'/';
#ifdef VELMORA_HAS_C_HEADERS
    // Plain writes, not the synced ones of WriteCHeaders: the folder is fresh and lives only
    // for this run, and waiting for the disk four times would slow every start.
    for (const QString &name : CHeaderNames()) {
        const QByteArray text = CHeaderText(name);
        if (text.isEmpty())
            continue;
        QFile file(fPath + name);
        // Without the headers only compiling fails, and it says why; the editors still work.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(text) != text.size())
            qWarning().noquote() << QStringLiteral("Nie można zapisać pliku %1: %2")
                                        .arg(file.fileName(), file.errorString());
    }
#endif
    currentFolder() = fPath;
    CompilerSetup().KatalogTemp = fPath;
}

TWorkFolder::~TWorkFolder()
{
    QDir(fPath).removeRecursively();
    if (currentFolder() == fPath)
        currentFolder().clear();
}

QString KatalogTemp()
{
    return currentFolder();
}
