#include "LegacyReader.h"

#include "model/Error.h"

void ReadLegacyProject(int versionKey, const QByteArray &data, TProject &project)
{
    Q_UNUSED(data);
    Q_UNUSED(project);
    throw TError(QStringLiteral("Odczyt plików projektu wersji %1.%2 nie jest jeszcze obsługiwany")
                     .arg(versionKey / 100)
                     .arg(versionKey % 100));
}
