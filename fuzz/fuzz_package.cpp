// The program package reader on arbitrary bytes: it must refuse with TError or succeed,
// never crash or read past the buffer.
#include "generation/Package.h"
#include "model/Error.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        const TPackageContents c =
            ReadPackage(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
        (void)c.member(QStringLiteral("program.prg"));
    } catch (const TError &) {
    }
    return 0;
}
