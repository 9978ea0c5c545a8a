// Seeds for fuzz_wmf_header: metafiles with and without the placeable header, as the header
// picture tests write them.
#include "printing/WmfWriter.h"

#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SEEDS_DIR\n", argv[0]);
        return 2;
    }
    QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.mkpath(QStringLiteral("fuzz_wmf_header")) ||
        !dir.cd(QStringLiteral("fuzz_wmf_header"))) {
        std::fprintf(stderr, "cannot make the seeds folder in %s\n", argv[1]);
        return 1;
    }
    const struct
    {
        const char *Name;
        QByteArray Bytes;
    } seeds[] = {{"placeable.wmf", WmfWriter::Rectangle(1000, 500, 1000)},
                 {"twips.wmf", WmfWriter::Rectangle(2880, 720, 1440)},
                 {"bare.wmf", WmfWriter::Rectangle(1000, 500, 0)}};
    for (const auto &seed : seeds) {
        QFile f(dir.filePath(QString::fromLatin1(seed.Name)));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            f.write(seed.Bytes) != seed.Bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
            return 1;
        }
    }
    return 0;
}
