#include "shell/WorkFolder.h"

#include "generation/CompilerSetup.h"
#if __has_include("generation/Headers.h")
#include "generation/Headers.h"
#define VELMORA_HAS_C_HEADERS 1
#endif
#include "model/Error.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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
    // Made in one step with a random name and mode 0700: nobody else can create it first (and
    // hand us their headers through symlinks) or read the project files written into it.
    fDir = std::make_unique<QTemporaryDir>(base.filePath(QStringLiteral("vlm_XXXXXX")));
    if (!fDir->isValid())
        throw TError(QStringLiteral("Nie można utworzyć katalogu roboczego w %1: %2")
                         .arg(QDir::toNativeSeparators(base.absolutePath()), fDir->errorString()));
    fPath = QDir::cleanPath(fDir->path()) + u'/';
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
    fDir.reset(); // removes the folder with its content
    if (currentFolder() == fPath)
        currentFolder().clear();
}

QString KatalogTemp()
{
    return currentFolder();
}
