// Fuzz target of the readers of the old binary project files. The first input byte picks the
// release (1.1 to 1.10), the rest is the file's content after the version header; the reader
// must refuse anything damaged with a TError, never read or write out of bounds.
#include "files/LegacyReader.h"
#include "model/Error.h"
#include "model/Project.h"
#include "model/Tables.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const int release = 1 + data[0] % 10;
    QByteArray file(LegacyHeaderSize, '\0');
    file[0] = 1;
    file[1] = char(release);
    file.append(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    CzyscZmienne();
    TProject project;
    try {
        ReadLegacyProject(100 + release, file, project);
    } catch (const TError &) {
    }
    return 0;
}
