// Writes seeds for fuzz_legacy_reader: the sample project of the legacy reader tests in every
// release, in the fuzz target's form (release byte, then the content after the header).
#include "files/legacy/LegacyFileWriter.h"

#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SEEDS_FOLDER\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/fuzz_legacy_reader");
    if (!QDir().mkpath(folder))
        return 1;
    LegacyFixture::TOldProject sample = LegacyFixture::Sample();
    LegacyFixture::TOldProject small;
    small.Programs = {LegacyFixture::TProgramRec()};
    small.NrPWE = 0;
    for (int release = 1; release <= 10; ++release) {
        int n = 0;
        for (const LegacyFixture::TOldProject *project : {&sample, &small}) {
            QByteArray seed(1, char(release - 1));
            seed += LegacyFixture::Body(release, *project);
            QFile file(QStringLiteral("%1/r1_%2_%3").arg(folder).arg(release).arg(n++));
            if (!file.open(QIODevice::WriteOnly) || file.write(seed) != seed.size())
                return 1;
        }
    }
    return 0;
}
