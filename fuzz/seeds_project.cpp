// Seeds for fuzz_project_reader: small inputs that between them reach every section of the
// reader — a new project and the example (as document and as file), one document per section
// of the example holding that section alone, a new project with the example's intersection
// geometry, and an old binary file of every release. The
// maximal project stays out: parsing megabytes per execution would leave the fuzzer a few dozen
// runs a second. The first byte of each seed selects the reader's entry point (see
// fuzz_project_reader.cpp).
#include "files/ProjectFile.h"
#include "files/ProjectJson.h"
#include "files/legacy/LegacyFileWriter.h"
#include "model/Error.h"
#include "model/Project.h"
#include "model/Tables.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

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
        const QJsonObject sections = QJsonDocument::fromJson(document).object();
        if (sections.isEmpty()) {
            std::fprintf(stderr, "the example is no JSON object: %s\n", qPrintable(example));
            return 1;
        }
        // Without the indentation the same content is less than half the bytes to mutate.
        ok &= writeSeed(dir, QStringLiteral("example_document"), 1,
                        QJsonDocument(sections).toJson(QJsonDocument::Compact));
        newProject();
        OdczytDokumentuProjektu(document, GetCurrentProject());
        ok &= writeSeed(dir, QStringLiteral("example_file"), 0,
                        ProjectFileBytes(GetCurrentProject()));

        // A missing section reads as an empty one, so a document of one section reaches that
        // section's reader in a few hundred bytes.
        for (auto it = sections.begin(); it != sections.end(); ++it) {
            QJsonObject one;
            one.insert(it.key(), it.value());
            ok &= writeSeed(dir, QStringLiteral("section_") + it.key(), 1,
                            QJsonDocument(one).toJson(QJsonDocument::Compact));
        }

        // The intersection's geometry needs the groups its streams belong to: a new project's
        // document with the example's groups, matrices and geometry reaches that reader in a
        // few kilobytes. It is read here once, so that a seed that no longer gets there fails.
        newProject();
        QJsonObject withGeometry =
            QJsonDocument::fromJson(SerializeProject(GetCurrentProject())).object();
        for (const char *key : {"Groups", "IntergreenMatrix", "IntergreenGeometry"})
            withGeometry.insert(QLatin1StringView(key), sections.value(QLatin1StringView(key)));
        const QByteArray geometryDocument =
            QJsonDocument(withGeometry).toJson(QJsonDocument::Compact);
        newProject();
        OdczytDokumentuProjektu(geometryDocument, GetCurrentProject());
        if (GetCurrentProject().IntergreenGeometry().IsEmpty()) {
            std::fprintf(stderr, "the geometry seed holds no geometry\n");
            return 1;
        }
        ok &= writeSeed(dir, QStringLiteral("geometry_document"), 1, geometryDocument);

        const LegacyFixture::TOldProject sample = LegacyFixture::Sample();
        for (int release = 1; release <= 10; ++release)
            ok &= writeSeed(dir, QStringLiteral("legacy_1_%1").arg(release), 0,
                            LegacyFixture::File(release, sample));
    } catch (const TError &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return ok ? 0 : 1;
}
