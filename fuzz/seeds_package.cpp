// Writes seed packages for fuzz_package: both writers, with and without optional members.
#include "generation/Package.h"
#include "model/Error.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 2)
        return 2;
    const QString out =
        QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("fuzz_package"));
    QDir().mkpath(out);
    QTemporaryDir dir;
    TPackageSource source;
    source.fDescription = {QStringLiteral("Kraków"), QStringLiteral("Rondo"), QStringLiteral("1.0"),
                           QStringLiteral("2026-01-01"), QStringLiteral("STR")};
    source.fProjectFile = dir.filePath(QStringLiteral("p.prg"));
    source.fMapFile = dir.filePath(QStringLiteral("p.svg"));
    source.fNetworkConf = QStringLiteral("STR\n10.0.0.2\n255.0.0.0\n\n\n0");
    QFile prg(source.fProjectFile);
    prg.open(QIODevice::WriteOnly);
    prg.write("project bytes");
    prg.close();
    QFile map(source.fMapFile);
    map.open(QIODevice::WriteOnly);
    map.write("<svg xmlns='http://www.w3.org/2000/svg'/>");
    map.close();

    try {
        QFile upload(out + QStringLiteral("/upload.vlp"));
        if (!upload.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(upload.fileName()));
            return 1;
        }
        TVLMPackage::WriteToStream(upload, source);
        PlikDanych(source, out + QStringLiteral("/file.vlp"));
    } catch (const TError &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
