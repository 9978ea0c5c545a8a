// Compiler output as the error window and the error file read it: any bytes the compiler (or
// whatever stands in the compiler folder) prints must give a digest and CR LF text, never a
// crash or an overflow.
#include "generation/CommandRunner.h"
#include "generation/CompilerDigest.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const TAnsiString bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const TAnsiString normal = NormaliseLineEnds(bytes);
    for (qsizetype i = 0; i < normal.size(); ++i) {
        const bool lf = normal.at(i) == '\n';
        const bool cr = normal.at(i) == '\r';
        // Every line end is CR LF, and there is no other CR.
        if ((lf && (i == 0 || normal.at(i - 1) != '\r')) ||
            (cr && (i + 1 == normal.size() || normal.at(i + 1) != '\n')))
            std::abort();
    }
    const QString text = AnsiToText(normal);
    const QStringList lines = CompilerOutputLines(text);
    const QStringList digest = CompilerDigest(text);
    if (digest.size() > lines.size() || (!lines.isEmpty() && digest.isEmpty()))
        std::abort();
    return 0;
}
