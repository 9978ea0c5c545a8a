// Writes seed packages for fuzz_package: both writers, with and without optional members.
#include "generation/Package.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

int main(int argc, char *argv[])
{
    if (argc != 2)
        return 2;
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("fuzz_package"));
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

    QFile upload(out + QStringLiteral("/upload.vlp"));
    upload.open(QIODevice::WriteOnly);
    TVLMPackage::WriteToStream(upload, source);
    PlikDanych(source, out + QStringLiteral("/file.vlp"));
    return 0;
}
