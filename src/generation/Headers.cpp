#include "generation/Headers.h"

#include "model/Error.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

QStringList CHeaderNames()
{
    return {QStringLiteral("Typy.h"), QStringLiteral("TypyAPP.h"), QStringLiteral("TypyNet.h"),
            QStringLiteral("TypySO.h")};
}

QByteArray CHeaderText(const QString &name)
{
    QFile resource(QStringLiteral(":/headers/") + name);
    if (!resource.open(QIODevice::ReadOnly))
        return {};
    QByteArray text = resource.readAll();
    // The marker's last slash is dropped and a CR put in its place, so the file ends in a
    // comment line that the check header can concatenate with the next file.
    const qsizetype marker = text.indexOf("//END//");
    if (marker >= 0)
        text.truncate(marker + 6);
    text.append('\r');
    return text;
}

void WriteCHeaders(const QString &folder)
{
    const QDir dir(folder);
    for (const QString &name : CHeaderNames()) {
        const QByteArray text = CHeaderText(name);
        if (text.isEmpty())
            continue;
        const QString path = dir.filePath(name);
        QFile::remove(path);
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
            throw TError(QStringLiteral("Nie można zapisać pliku %1: %2")
                             .arg(QDir::toNativeSeparators(path), file.errorString()));
    }
}
