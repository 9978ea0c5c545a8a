// Seeds for fuzz_project_reader: the example project (as document and as file), a new project,
// and the maximal project's file when the shared test builders are linked in. The first byte
// of each seed selects the reader's entry point (see fuzz_project_reader.cpp).
#include "files/ProjectFile.h"
#include "files/ProjectJson.h"
#include "model/Error.h"
#include "model/Project.h"
#include "model/Tables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

// From the shared test support; absent when the build has no tests, then its seed is skipped.
void BuildMaximalProject() __attribute__((weak));

namespace {

void writeSeed(const QDir &dir, const QString &name, char selector, const QByteArray &bytes)
{
    QFile f(dir.filePath(name));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
        return;
    }
    f.write(&selector, 1);
    f.write(bytes);
}

void newProject()
{
    CzyscZmienne();
    SetProject(std::make_unique<TProject>());
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SEEDS_DIR\n", argv[0]);
        return 2;
    }
    QDir dir(QString::fromLocal8Bit(argv[1]));
    dir.mkpath(QStringLiteral("fuzz_project_reader"));
    dir.cd(QStringLiteral("fuzz_project_reader"));

    try {
        newProject();
        writeSeed(dir, QStringLiteral("new_document"), 1, SerializeProject(GetCurrentProject()));
        writeSeed(dir, QStringLiteral("new_file"), 0, ProjectFileBytes(GetCurrentProject()));

        const QString example = QFileInfo(QStringLiteral(__FILE__))
                                    .dir()
                                    .filePath(QStringLiteral("../examples/skrzyzowanie.json"));
        QFile f(example);
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray document = f.readAll();
            writeSeed(dir, QStringLiteral("example_document"), 1, document);
            newProject();
            OdczytDokumentuProjektu(document, GetCurrentProject());
            writeSeed(dir, QStringLiteral("example_file"), 0,
                      ProjectFileBytes(GetCurrentProject()));
        } else {
            std::fprintf(stderr, "example not found: %s\n", qPrintable(example));
        }

        if (BuildMaximalProject) {
            BuildMaximalProject();
            writeSeed(dir, QStringLiteral("maximal_file"), 0,
                      ProjectFileBytes(GetCurrentProject()));
        }
    } catch (const TError &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
