#include "files/LegacyReader.h"

#include "files/ProjectRanges.h"
#include "files/legacy/LegacyReaders.h"
#include "model/Error.h"

void ReadLegacyProject(int versionKey, const QByteArray &data, TProject &project)
{
    std::unique_ptr<TRWStream> reader =
        CreateLegacyReader(versionKey, data, LegacyHeaderSize, project);
    if (!reader)
        throw TError(QStringLiteral("Nieobsługiwana wersja pliku %1.%2")
                         .arg(versionKey / 100)
                         .arg(versionKey % 100));
    reader->Read();
    // What the current format cannot hold is refused now, not when the saved file is reopened.
    CheckProjectRanges(project);
}
