// Opening and saving project files: the maximal project (every table full) and the example.
// The files are also left in the temporary folder (velmora-bench/) for comparing with other
// readers, e.g. bench/python_baseline.py.
#include "files/ProjectFile.h"
#include "files/ProjectJson.h"
#include "model/Project.h"
#include "model/Tables.h"
#include "support/MaximalProject.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {

QString benchDir()
{
    const QString dir = QDir::temp().filePath(QStringLiteral("velmora-bench"));
    QDir().mkpath(dir);
    return dir;
}

void openFresh(const QString &path)
{
    CzyscZmienne();
    SetProject(std::make_unique<TProject>());
    OdczytProjektu(path, GetCurrentProject());
}

// The project file of each kind, written once.
const QString &projectFile(bool maximal)
{
    static const QString maximalPath = [] {
        BuildMaximalProject();
        const QString path = QDir(benchDir()).filePath(QStringLiteral("maximal.prg"));
        QFile::remove(path);
        ZapisProjektu(path, GetCurrentProject());
        return path;
    }();
    static const QString examplePath = [] {
        const QString path = QDir(benchDir()).filePath(QStringLiteral("skrzyzowanie.prg"));
        QFile::remove(path);
        QFile::copy(QStringLiteral(VELMORA_EXAMPLES_DIR "/skrzyzowanie.prg"), path);
        return path;
    }();
    return maximal ? maximalPath : examplePath;
}

void sizes(benchmark::State &state, const QString &path)
{
    state.counters["file_bytes"] = double(QFileInfo(path).size());
    state.counters["json_bytes"] = double(SerializeProject(GetCurrentProject()).size());
}

void BM_Open(benchmark::State &state)
{
    const QString &path = projectFile(state.range(0) != 0);
    for (auto _ : state)
        openFresh(path);
    sizes(state, path);
}

void BM_Save(benchmark::State &state)
{
    const QString &path = projectFile(state.range(0) != 0);
    openFresh(path);
    const QString out = QDir(benchDir()).filePath(QStringLiteral("saved.prg"));
    for (auto _ : state)
        ZapisProjektu(out, GetCurrentProject());
    sizes(state, path);
}

// Without the disk: document text and compression only.
void BM_SerializeAndCompress(benchmark::State &state)
{
    const QString &path = projectFile(state.range(0) != 0);
    openFresh(path);
    for (auto _ : state)
        benchmark::DoNotOptimize(ProjectFileBytes(GetCurrentProject()));
}

void BM_OpenAndSave(benchmark::State &state)
{
    const QString &path = projectFile(state.range(0) != 0);
    const QString out = QDir(benchDir()).filePath(QStringLiteral("saved.prg"));
    for (auto _ : state) {
        openFresh(path);
        ZapisProjektu(out, GetCurrentProject());
    }
    sizes(state, path);
}

void args(benchmark::internal::Benchmark *b)
{
    b->ArgName("maximal")
        ->Arg(1)
        ->Arg(0)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->DisplayAggregatesOnly(true);
}

} // namespace

BENCHMARK(BM_Open)->Apply(args);
BENCHMARK(BM_Save)->Apply(args);
BENCHMARK(BM_SerializeAndCompress)->Apply(args);
BENCHMARK(BM_OpenAndSave)->Apply(args);
