// The project file reader on arbitrary bytes. The first byte chooses the entry point: even —
// a whole project file (zlib container with the version header, so the old binary releases are
// reached too); odd — a bare JSON document, which lets the fuzzer work on the text directly.
// Every run starts from a reset, as opening a project does, so no state carries over.
#include "files/ProjectFile.h"
#include "model/Error.h"
#include "model/Project.h"
#include "model/Tables.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    CzyscZmienne();
    SetProject(std::make_unique<TProject>());
    try {
        if (data[0] & 1)
            OdczytDokumentuProjektu(bytes, GetCurrentProject());
        else
            OdczytProjektuZDanych(bytes, GetCurrentProject());
    } catch (const TError &) {
        // Refusing the input with a message is the expected outcome for most of them.
    }
    return 0;
}
