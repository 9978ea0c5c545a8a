// Seeds for fuzz_project_reader: the example project (as document and as file), a new project,
// and the maximal project's file (its document, near 10 MB, is past what the fuzzer mutates).
// The first byte of each seed selects the reader's entry point (see fuzz_project_reader.cpp).
#include "files/ProjectFile.h"
#include "files/ProjectJson.h"
#include "model/Error.h"
#include "model/Project.h"
#include "model/Tables.h"
#include "support/MaximalProject.h"

#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

// A seed that cannot be written fails the program: fuzzing on fewer seeds than meant would
// go unnoticed.
bool writeSeed(const QDir &dir, const QString &name, char selector, const QByteArray &bytes)
{
    QFile f(dir.filePath(name));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(&selector, 1) != 1 ||
        f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
        return false;
    }
    return true;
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
    if (!dir.mkpath(QStringLiteral("fuzz_project_reader")) ||
        !dir.cd(QStringLiteral("fuzz_project_reader"))) {
        std::fprintf(stderr, "cannot make the seeds folder in %s\n", argv[1]);
        return 1;
    }

    bool ok = true;
    try {
        newProject();
        ok &= writeSeed(dir, QStringLiteral("new_document"), 1,
                        SerializeProject(GetCurrentProject()));
        ok &= writeSeed(dir, QStringLiteral("new_file"), 0, ProjectFileBytes(GetCurrentProject()));

        const QString example = QStringLiteral(VELMORA_SOURCE_DIR "/examples/skrzyzowanie.json");
        QFile f(example);
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "example not found: %s\n", qPrintable(example));
            return 1;
        }
        const QByteArray document = f.readAll();
        ok &= writeSeed(dir, QStringLiteral("example_document"), 1, document);
        newProject();
        OdczytDokumentuProjektu(document, GetCurrentProject());
        ok &= writeSeed(dir, QStringLiteral("example_file"), 0,
                        ProjectFileBytes(GetCurrentProject()));

        BuildMaximalProject();
        ok &= writeSeed(dir, QStringLiteral("maximal_file"), 0,
                        ProjectFileBytes(GetCurrentProject()));
    } catch (const TError &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return ok ? 0 : 1;
}
