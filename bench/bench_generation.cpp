// Generating the C program of the maximal project, against writing the same number of bytes to
// the same disk (the goal: generation within 3x of the plain write).
#include "generation/Generator.h"
#include "model/Project.h"
#include "support/MaximalProject.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const TProject &maximalProject()
{
    static const bool built = (BuildMaximalProject(), true);
    (void)built;
    return GetCurrentProject();
}

const QTemporaryDir &folder()
{
    static const QTemporaryDir dir;
    return dir;
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        std::abort();
}

void BM_GenerateMaximalInMemory(benchmark::State &state)
{
    const TProject &project = maximalProject();
    qsizetype size = 0;
    for (auto _ : state) {
        const QByteArray text = GenerateCProgram(project);
        size = text.size();
        benchmark::DoNotOptimize(text.constData());
    }
    state.counters["file_bytes"] = double(size);
    state.SetBytesProcessed(state.iterations() * size);
}

void BM_EksportCMaximal(benchmark::State &state)
{
    const TProject &project = maximalProject();
    const QString path = folder().filePath(QStringLiteral("plik.c"));
    for (auto _ : state)
        EksportC(path, project);
    const qint64 size = QFileInfo(path).size();
    state.counters["file_bytes"] = double(size);
    state.SetBytesProcessed(state.iterations() * size);
}

void BM_WriteSameNumberOfBytes(benchmark::State &state)
{
    const QByteArray bytes(GenerateCProgram(maximalProject()).size(), 'x');
    const QString path = folder().filePath(QStringLiteral("surowy.c"));
    for (auto _ : state)
        writeBytes(path, bytes);
    state.counters["file_bytes"] = double(bytes.size());
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

} // namespace

BENCHMARK(BM_GenerateMaximalInMemory)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_EksportCMaximal)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_WriteSameNumberOfBytes)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
